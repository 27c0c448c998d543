/*
 * Tests for the tube scene. The pure helpers (coil point, pulse-head advance, pulse colour) are
 * checked against hand-worked values without a GL context. The GL tests go through a fixture that
 * owns the music stream and beat clock the scene is given at Init. Because the scene reads those
 * objects at each Update, a test drives it by setting beat.halfBeatFlag, or by writing pulse and
 * head fields directly, before calling Update or Render. Each GL test ends by checking that no GL
 * error was raised, and rendering checks read the frame back as a Picture.
 */
#include "scenes/TubeScene.h"

#include "core/Shader.h"
#include "music/BeatClock.h"
#include "music/MusicStream.h"

#include "support/GLFixture.h"
#include "support/OutputCapture.h"
#include "support/SceneChecks.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace QuillonGL;
using QuillonGL::Testing::CaptureStdout;
using QuillonGL::Testing::ExpectProgramsBuildSilently;
using QuillonGL::Testing::FirstGLError;
using QuillonGL::Testing::GLTest;
using QuillonGL::Testing::Picture;
using QuillonGL::Testing::RunUntil;

namespace
{

constexpr float frame = QuillonGL::Testing::sixtieth;
// The wrap bound for pulse heads: a head that reaches it restarts at -twoPi, and a tube that was
// never lit keeps its head at -twoPi.
constexpr float twoPi = 6.2831855f;

// Bins 14 and 16 drive the tubes' glow; the others are there to catch a scene reading the wrong band.
MusicStream Music()
{
    // A ramp of 0.001 per bin, so reading a wrong bin gives a small, distinct value (bin 15 would
    // give 0.015) instead of 0.06 or 0.09.
    MusicStream music;
    for (int bin = 0; bin < 32; ++bin)
        music.spectrum[bin] = 0.001f * static_cast<float>(bin);
    music.spectrum[14] = 0.06f;
    music.spectrum[16] = 0.09f;
    return music;
}

glm::vec3 Uniform3(unsigned int program, const char* name)
{
    // Filled with -99 so that a component left unwritten by the query stands far from any expected
    // value.
    glm::vec3 value(-99.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), &value.x);
    return value;
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(TubeSceneCoil, PointsCircleTheXAxisAndTheTubesAndTheTimeShiftThePhase)
{
    struct Case
    {
        // x is the position along the coil, s the scene time, and lag the tube's own phase offset
        // (0 for tube A, 3 for tube B in the GL tests).
        float x, s, lag;
        glm::vec3 expected;
    };
    const float c3 = std::cos(3.0f), s3 = std::sin(3.0f);
    // Every row fits (3x + cos t, 4 cos t, 4 sin t) with t = x + s/2 + lag. For example, the last
    // row gives t = -2 + 2 + 3 = 3 and x component -6 + cos 3.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, {1.0f, 4.0f, 0.0f}},
        {1.0f, 0.0f, 0.0f, {3.0f + std::cos(1.0f), 4.0f * std::cos(1.0f), 4.0f * std::sin(1.0f)}},
        // Two seconds of scene time turn the windings by one radian, without moving along x's 3x.
        {0.0f, 2.0f, 0.0f, {std::cos(1.0f), 4.0f * std::cos(1.0f), 4.0f * std::sin(1.0f)}},
        {0.0f, 0.0f, 3.0f, {c3, 4.0f * c3, 4.0f * s3}},
        {-2.0f, 4.0f, 3.0f, {-6.0f + c3, 4.0f * c3, 4.0f * s3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("x " + std::to_string(c.x) + ", s " + std::to_string(c.s) + ", lag " +
                     std::to_string(c.lag));
        ExpectNear(TubeScene::CoilPoint(c.x, c.s, c.lag), c.expected, 1e-5f);
        const glm::vec3 p = TubeScene::CoilPoint(c.x, c.s, c.lag);
        // Checked apart from the expected point, so a wrong row in the table cannot hide a point
        // that leaves the circle.
        EXPECT_NEAR(p.y * p.y + p.z * p.z, 16.0f, 1e-4f) << "radius 4 round the x axis";
    }
}

TEST(TubeScenePulse, HeadsRunThreeUnitsPerSecondPerStrengthAndWrapPastTwoPi)
{
    struct Case
    {
        const char* name;
        float head, strength, dt, expected;
    };
    // The head moves by 3 * strength * dt, so 6 + 3 * 0.5 * 0.1 = 6.15. Past 2pi it restarts
    // exactly at -twoPi; the overshoot is not carried over (6.2 + 0.3 gives -twoPi, not -2pi +
    // 0.22).
    const Case cases[] = {
        {"full strength", 0.0f, 1.0f, 0.5f, 1.5f},
        {"half strength", 1.0f, 0.5f, 0.2f, 1.3f},
        {"no pulse: the head stays where it stopped", 2.5f, 0.0f, 0.7f, 2.5f},
        {"no time passes", 2.5f, 1.0f, 0.0f, 2.5f},
        {"just short of the end", 6.0f, 0.5f, 0.1f, 6.15f},
        {"past the end: back to the start", 6.2f, 1.0f, 0.1f, -twoPi},
        // 2pi in single precision lies above 2pi, so a head landing on it has passed the end.
        {"landing on 2pi in single precision", twoPi - 0.3f, 1.0f, 0.1f, -twoPi},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(TubeScene::AdvancePulseHead(c.head, c.strength, c.dt), c.expected, 1e-5f);
    }
    // These two points pin the colour. With no pulse it is half the band in red and green and the
    // band itself in blue; a full pulse adds 0.2 to red and green and 0.5 to blue.
    ExpectNear(TubeScene::PulseColor(0.1f, 0.0f), {0.05f, 0.05f, 0.1f}, 1e-6f);
    ExpectNear(TubeScene::PulseColor(0.1f, 1.0f), {0.25f, 0.25f, 0.6f}, 1e-6f);
}

class TubeSceneGL : public GLTest
{
protected:
    // A scene initialised at the fixture's size with this test's music and beat clock, silent on standard
    // output (every file loads, every program links).
    std::unique_ptr<TubeScene> MakeScene()
    {
        auto scene = std::make_unique<TubeScene>();
        EXPECT_EQ(CaptureStdout([&] { scene->Init(width, height, &music, &beat); }), "");
        return scene;
    }

    // Each test gets fresh music with bins 14 and 16 set, and a beat clock in its default state.
    MusicStream music = Music();
    BeatClock beat;
};

TEST_F(TubeSceneGL, ProgramsBuildWithoutAnyReport)
{
    ExpectProgramsBuildSilently(
        {"data/Shaders/StrangerTubes/strangerTubesShader", "data/Shaders/StrangerTubes/testPo"});
}

TEST_F(TubeSceneGL, InitBuildsTwoTubesOfTheirOwnShapeInTwoProgramsAndTheHandSetPollen)
{
    auto scene = MakeScene();
    EXPECT_EQ(scene->nearPlane, 1.0f);
    EXPECT_EQ(scene->farPlane, 1000.0f);
    EXPECT_EQ(scene->fade, 1.0f);
    EXPECT_NE(scene->tubeShaderA.ID, scene->tubeShaderB.ID) << "each tube keeps its own uniforms";
    EXPECT_EQ(scene->camera.position, glm::vec3(0.0f, 0.0f, 12.0f));
    EXPECT_EQ(scene->camera.lookAt, glm::vec3(0.0f));
    struct Case
    {
        const TubeMesh* tube;
        float radius;
        bool normalised;
    };
    for (Case c : {Case{&scene->tubeA, 0.85f, false}, Case{&scene->tubeB, 0.5f, true}})
    {
        EXPECT_EQ(c.tube->radius, c.radius);
        EXPECT_EQ(c.tube->sides, 17.0f);
        EXPECT_EQ(c.tube->normalizeNormals, c.normalised);
        EXPECT_EQ(c.tube->drawMode, static_cast<unsigned int>(GL_TRIANGLE_STRIP));
        // The vertex buffer is sized once at Init; the path test below expects the vertex list to
        // stay at this count as the tubes update.
        EXPECT_EQ(c.tube->bufferVertexCount, 8500u);
    }
    EXPECT_EQ(scene->particles.program, scene->particleShader.ID);
    EXPECT_EQ(scene->particles.depthProgram, ~0u);
    EXPECT_EQ(scene->particles.texture, scene->pollenTexture.id);
    EXPECT_EQ(scene->particles.maxParticles, 5000u);
    EXPECT_TRUE(scene->particles.particles.empty());
    EXPECT_EQ(scene->particles.offset, glm::vec3(0.0f, 0.0f, -20.0f));
    EXPECT_EQ(scene->particles.spawnRate, 0.3f);
    EXPECT_EQ(scene->particles.particleScale, glm::vec3(30.0f));
    EXPECT_EQ(FirstGLError(), 0u);
}

// Half steps light the tubes in turn, B first; a half step raised while another scene ran is taken at the
// first update, and a frame without one lights nothing.
TEST_F(TubeSceneGL, HalfStepsLightTheTubesInTurnStartingWithAStaleOne)
{
    // Set before Init, so the scene must act on a flag raised before it existed.
    beat.halfBeatFlag = true; // left over from the scene before
    auto scene = MakeScene();
    struct Step
    {
        bool halfStep;
        bool lightsA, lightsB;
    };
    const Step steps[] = {{true, false, true}, {false, false, false}, {true, true, false},
                          {true, false, true}, {false, false, false}, {true, true, false}};
    int index = 0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE("update " + std::to_string(index++));
        // The first update keeps the stale flag; from the second on, each step sets the flag
        // itself.
        if (index > 1)
            beat.halfBeatFlag = s.halfStep;
        const float a = scene->pulseA, b = scene->pulseB;
        scene->Update(frame);
        EXPECT_FALSE(beat.halfBeatFlag) << "the scene consumes the half step";
        // Pulses lose 0.75 a second and are floored at 0. A tube lit in this update jumps to 1 and
        // is decayed in the same update, giving 1 - 0.75/60 = 0.9875.
        const float decay = 0.75f * frame;
        EXPECT_NEAR(scene->pulseA, s.lightsA ? 1.0f - decay : std::max(a - decay, 0.0f), 1e-6f);
        EXPECT_NEAR(scene->pulseB, s.lightsB ? 1.0f - decay : std::max(b - decay, 0.0f), 1e-6f);
    }
    EXPECT_EQ(FirstGLError(), 0u);
}

// Each tube's program holds its own pulse: the head's coil point on its own phase, the colour from its own
// band and strength.
TEST_F(TubeSceneGL, EachProgramGetsItsTubesPulsePositionAndColour)
{
    auto scene = MakeScene();
    beat.halfBeatFlag = true;
    scene->Update(frame); // lights B
    for (int i = 0; i < 20; ++i)
        scene->Update(frame);
    beat.halfBeatFlag = true;
    scene->Update(frame); // lights A
    for (int i = 0; i < 5; ++i)
        scene->Update(frame);
    // The colour was taken before this update's fade of the pulse.
    const float pulseA = scene->pulseA + 0.75f * frame;
    const float pulseB = scene->pulseB + 0.75f * frame;
    // A was lit 6 updates ago, B 27 ago: A is 1 - 6 * 0.0125 + 0.0125 = 0.9375 and B is 0.675,
    // both still above zero.
    ASSERT_GT(pulseA, pulseB);
    ASSERT_GT(pulseB, 0.0f);
    EXPECT_GT(scene->pulseHeadB, scene->pulseHeadA) << "B's head set off earlier";
    // Tube A's coil runs on lag 0 and tube B's on lag 3, matching the phases the path test
    // expects.
    ExpectNear(Uniform3(scene->tubeShaderA.ID, "sizePos"),
               TubeScene::CoilPoint(scene->pulseHeadA, scene->time, 0.0f), 1e-5f);
    ExpectNear(Uniform3(scene->tubeShaderB.ID, "sizePos"),
               TubeScene::CoilPoint(scene->pulseHeadB, scene->time, 3.0f), 1e-5f);
    // The bands are crossed: tube A's colour comes from bin 16 (0.09) and tube B's from bin 14
    // (0.06).
    ExpectNear(Uniform3(scene->tubeShaderA.ID, "pulseColor"), TubeScene::PulseColor(0.09f, pulseA), 1e-5f);
    ExpectNear(Uniform3(scene->tubeShaderB.ID, "pulseColor"), TubeScene::PulseColor(0.06f, pulseB), 1e-5f);
    EXPECT_EQ(FirstGLError(), 0u);
}

// A pulse fades in 1.33 s while its head runs 3 units a second per unit of strength (2 units in all), and
// a head that passes the end of its tube starts again at the beginning.
TEST_F(TubeSceneGL, APulseFadesInFourThirdsOfASecondAndItsHeadWrapsAtTheEnd)
{
    auto scene = MakeScene();
    // Near the end of the coil, so the first second's run of about 1.9 units must wrap.
    scene->pulseHeadB = 5.5f;
    beat.halfBeatFlag = true;
    float previous = scene->pulseB;
    bool wrapped = false;
    for (int i = 0; i < 60; ++i)
    {
        scene->Update(frame);
        EXPECT_LE(scene->pulseB, i == 0 ? 1.0f : previous);
        previous = scene->pulseB;
        wrapped = wrapped || scene->pulseHeadB < 0.0f;
    }
    EXPECT_NEAR(scene->pulseB, 1.0f - 0.75f, 1e-4f);
    // The head covers about 3 times the mean pulse over the second: 3 * (1 + 0.25) / 2 = 1.875,
    // and 5.5 + 1.875 = 7.375, which is past 2pi.
    ASSERT_TRUE(wrapped) << "5.5 + about 1.9 passes 2pi";
    const float head = scene->pulseHeadB;
    EXPECT_GT(head, -twoPi);
    for (int i = 0; i < 60; ++i)
        scene->Update(frame);
    EXPECT_EQ(scene->pulseB, 0.0f) << "faded out and held at 0";
    // The last 0.25 fades in 1/3 s, with a mean of 0.125, so the head runs 3 * 0.125 / 3 = 0.125
    // more units.
    EXPECT_NEAR(scene->pulseHeadB - head, 3.0f * 0.25f * 0.25f / 0.75f / 2.0f, 0.02f)
        << "the rest of the run, as the pulse fades from 0.25 to 0";
    const float stopped = scene->pulseHeadB;
    scene->Update(frame);
    // With the pulse at 0 the head no longer moves, even though time still passes.
    EXPECT_EQ(scene->pulseHeadB, stopped);
    EXPECT_EQ(scene->pulseHeadA, -twoPi) << "tube A was never lit";
    EXPECT_EQ(FirstGLError(), 0u);
}

TEST_F(TubeSceneGL, PathsFollowTheCoilAndAFrameWithoutTimeChangesNothing)
{
    auto scene = MakeScene();
    beat.halfBeatFlag = true;
    for (int i = 0; i < 90; ++i)
        scene->Update(frame);
    for (const auto& [tube, lag] : {std::pair{&scene->tubeA, 0.0f}, std::pair{&scene->tubeB, 3.0f}})
    {
        // The points start at -2pi and are spaced 0.05, so the 252nd lies at -6.283 + 251 * 0.05 =
        // 6.267, just short of 2pi.
        ASSERT_EQ(tube->path.size(), 252u);
        // The first point is compared exactly; the middle one is compared with a tolerance that
        // allows for rounding in how the step is applied.
        EXPECT_EQ(tube->path.front(), TubeScene::CoilPoint(-twoPi, scene->time, lag));
        ExpectNear(tube->path[126], TubeScene::CoilPoint(-twoPi + 126 * 0.05f, scene->time, lag), 1e-4f);
        EXPECT_EQ(tube->vertices.size(), 8500u) << "within the buffer built at Init";
    }

    // A snapshot of the scene, used to compare its fields after an update of zero length.
    const TubeScene before = *scene;
    beat.halfBeatFlag = false;
    scene->Update(0.0f);
    EXPECT_EQ(scene->time, before.time);
    EXPECT_EQ(scene->pulseHeadA, before.pulseHeadA);
    EXPECT_EQ(scene->pulseHeadB, before.pulseHeadB);
    EXPECT_EQ(scene->pulseA, before.pulseA);
    EXPECT_EQ(scene->pulseB, before.pulseB);
    EXPECT_EQ(scene->fade, before.fade);
    EXPECT_EQ(scene->tubeA.path, before.tubeA.path);
    EXPECT_EQ(scene->tubeB.path, before.tubeB.path);
    EXPECT_EQ(FirstGLError(), 0u);
}

TEST_F(TubeSceneGL, FadesInOverTheFirstSecondAndOutOverTheLast)
{
    auto scene = MakeScene();
    struct Case
    {
        float time, fade;
    };
    // fade is 1 for black. It falls from 1 to 0 over the first second and rises from 0 to 1
    // between 19.5 s and 20.5 s. The tolerance covers RunUntil stepping in whole frames.
    for (Case c : {Case{0.5f, 0.5f}, Case{1.0f, 0.0f}, Case{19.5f, 0.0f}, Case{20.0f, 0.5f},
                   Case{20.5f, 1.0f}, Case{21.0f, 1.0f}})
    {
        RunUntil(*scene, c.time);
        EXPECT_NEAR(scene->fade, c.fade, 2.0f * frame) << "at " << c.time << " s";
    }
    EXPECT_EQ(scene->lightPosition, glm::vec3(-10.0f, 0.0f, 1.0f));
    EXPECT_EQ(FirstGLError(), 0u);
}

// The emitter takes three draws of rand() in the order x, y, z, before the particles draw their own.
TEST_F(TubeSceneGL, PollenEmitterTakesThreeDrawsAcrossItsBand)
{
    auto scene = MakeScene();
    for (unsigned int seed : {1u, 7u, 12345u})
    {
        // Reseeding replays the three values that the next Update will draw first.
        std::srand(seed);
        const int r1 = std::rand(), r2 = std::rand(), r3 = std::rand();
        std::srand(seed);
        scene->Update(frame);
        const glm::vec3 e = scene->particles.emitterPosition;
        EXPECT_NEAR(e.x, static_cast<float>(r1 % 1000 - 500) / 500.0f * 30.0f, 1e-4f);
        EXPECT_NEAR(e.y, static_cast<float>(r2 % 1000 - 500) / 500.0f * 20.0f, 1e-4f);
        // z = (r % 1000 - 1000) / 1000 lies in [-1, 0): for example, 250 gives -0.75.
        EXPECT_NEAR(e.z, static_cast<float>(r3 % 1000 - 1000) / 1000.0f, 1e-6f);
        EXPECT_TRUE(e.x >= -30.0f && e.x < 30.0f && e.y >= -20.0f && e.y < 20.0f && e.z >= -1.0f &&
                    e.z < 0.0f);
    }
}

TEST_F(TubeSceneGL, ResizeReshapesTheTargetsAndTheProjection)
{
    auto scene = MakeScene();
    // A 200 by 100 window gives an aspect ratio of 2, which the projection ratio below must match.
    scene->OnResize(200, 100);
    for (const Framebuffer* target : {&scene->colorTarget, &scene->bloom.target, &scene->vignette.target})
    {
        EXPECT_EQ(target->width, 200);
        EXPECT_EQ(target->height, 100);
    }
    EXPECT_EQ(scene->colorTarget.internalFormat, static_cast<unsigned int>(GL_RGB16));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);
    EXPECT_NEAR(scene->camera.projection[1][1] / scene->camera.projection[0][0], 2.0f, 1e-4f);
    // A minimised window keeps the last good projection rather than a broken one.
    const glm::mat4 kept = scene->camera.projection;
    // A zero size makes the targets fail, and the failure is reported on standard output rather
    // than raised as an exception.
    const std::string report = CaptureStdout([&] { scene->OnResize(0, 0); });
    EXPECT_NE(report.find("ERROR::FRAMEBUFFER::"), std::string::npos) << "targets of no size are reported";
    EXPECT_EQ(scene->camera.projection, kept);
    // Back to the fixture's size, so the viewport and targets match the rest of the test state.
    scene->OnResize(width, height);
    EXPECT_EQ(FirstGLError(), 0u);
}

Picture Draw(TubeScene& scene)
{
    scene.Render();
    return Picture::Read();
}

TEST_F(TubeSceneGL, RendersBlackAtTheStartGlowingTubesLaterAndTheTitleOnlyWithTubeAsPulse)
{
    auto scene = MakeScene();
    EXPECT_EQ(Draw(*scene).Brightest(0, 0, width, height), 0) << "scene time 0 is fully faded out";

    RunUntil(*scene, 3.0f);
    scene->pulseA = 0.0f;
    // The background goes through the screen program with the fade the previous frame left in it.
    Draw(*scene);
    const Picture quiet = Draw(*scene);
    // A pixel counts as lit when any channel is above 60; at least a tenth of the frame must be
    // lit.
    const int lit = quiet.Count(0, 0, width, height,
                                [](int r, int g, int b) {
                                    return std::max({r, g, b}) > 60;
                                });
    EXPECT_GT(lit, width * height / 10) << "tubes and background";

    // Only the title's alpha reads tube A's pulse at render time: the difference is the title.
    scene->pulseA = 1.0f;
    const Picture flash = Draw(*scene);
    int changed = 0, changedOutsideBand = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Four bytes per pixel. Only red and blue are compared, and a change of more than 8 in
            // either marks the pixel.
            const size_t i = (size_t(y) * width + x) * 4;
            const bool differs = std::abs(int(flash.rgba[i]) - int(quiet.rgba[i])) > 8 ||
                                 std::abs(int(flash.rgba[i + 2]) - int(quiet.rgba[i + 2])) > 8;
            changed += differs ? 1 : 0;
            // The lettering lies in the middle band; bloom may carry its light a little further.
            changedOutsideBand += differs && (y < height / 8 || y > 7 * height / 8) ? 1 : 0;
        }
    EXPECT_GT(changed, width * height / 50) << "the title shows at full alpha";
    EXPECT_EQ(changedOutsideBand, 0);
    scene->pulseA = 0.0f;
    // Rendering the same state again must give the same bytes exactly, so the title leaves no
    // trace once the pulse is 0.
    EXPECT_EQ(Draw(*scene).rgba, quiet.rgba) << "and is gone without the pulse";

    GLint programPointSize = 1;
    glGetIntegerv(GL_PROGRAM_POINT_SIZE, &programPointSize);
    // Render must leave program point size disabled when it finishes.
    EXPECT_EQ(programPointSize, GL_FALSE);
    EXPECT_EQ(FirstGLError(), 0u);
}

// The tube draws what its buffer holds, never more, even when its vertex list has outgrown the buffer.
TEST_F(TubeSceneGL, TubeDrawStaysWithinTheBuiltBuffer)
{
    Shader program("data/Shaders/StrangerTubes/strangerTubesShader.vs",
                   "data/Shaders/StrangerTubes/strangerTubesShader.fs");
    // With 3 sides and a window of 4, Build sizes the buffer for 4 * 3 = 12 vertices. GL_POINTS
    // makes the primitive count equal to the number of vertices drawn.
    TubeMesh tube;
    tube.sides = 3.0f;
    tube.window = 4;
    tube.drawMode = GL_POINTS;
    tube.GenerateDefaultPath(0.0f);
    tube.Rebuild();
    tube.Build();
    GLuint query = 0;
    glGenQueries(1, &query);
    glUseProgram(program.ID);
    // A window of 10 grows the vertex list to 30, but only 12 may be drawn; a window of 3 draws
    // all 9 of its vertices.
    for (int window : {4, 10, 3})
    {
        tube.window = window;
        tube.Rebuild();
        tube.UpdateBuffer();
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        tube.Draw();
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint drawn = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &drawn);
        EXPECT_EQ(drawn, std::min<size_t>(tube.vertices.size(), 12u)) << "window " << window;
    }
    glDeleteQueries(1, &query);
    EXPECT_EQ(FirstGLError(), 0u);
}

} // namespace
