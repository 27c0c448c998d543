/*
 * Checks TheClimbScene in two groups: plain tests step Update at a fixed 60 Hz and compare the
 * head path, fades, branch spawning, beat counting, camera chase and falling rings with worked
 * numbers, while GLTest fixture tests run Init, Render and OnResize on a live context and read
 * back buffers, textures and pixels. Within a test, every check builds on the state the earlier
 * steps left in the same scene, so the order of steps matters. Reseeding rand before a step lets a
 * test predict the scene's random draw.
 */
#include "scenes/TheClimbScene.h"

#include "core/PerlinNoise.h"
#include "core/ScreenPass.h"
#include "core/TextureUnits.h"
#include "core/Uniforms.h"
#include "music/BeatClock.h"
#include "music/MusicStream.h"

#include "support/GLFixture.h"
#include "support/OutputCapture.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace QuillonGL;
using QuillonGL::Testing::CaptureStdout;
using QuillonGL::Testing::FirstGLError;
using QuillonGL::Testing::GLTest;
using QuillonGL::Testing::ReadPixels;

namespace
{

// One 60 Hz frame, the step every test feeds Update unless it is testing another delta.
constexpr float frame = 1.0f / 60.0f;

void RunUntil(TheClimbScene& scene, float until)
{
    // Stops on the frame nearest to until: the half-frame margin absorbs drift from summing 1/60,
    // so that RunUntil(scene, 5.0f) runs exactly 300 frames rather than 301.
    while (scene.time + 0.5f * frame < until)
        scene.Update(frame);
}

TEST(TheClimbSceneHead, FollowsTheNoiseAlongTheSpiralAndStaysInItsBox)
{
    TheClimbScene scene;
    const PerlinNoise reference;
    // -6.2831855 is the starting climb height (see the 5 t climb checked below); the large heights
    // probe far along the spiral.
    for (float h : {-6.2831855f, 0.0f, 1.0f, 37.25f, 150.0f, 1000.5f})
    {
        SCOPED_TRACE("h = " + std::to_string(h));
        // The noise is sampled at (sin h, h, cos h) / 20 for x and with the sin and cos arguments
        // swapped for z, then turned into an angle on a circle of radius 28.
        const double s = std::sin(h) / 20.0f;
        const double u = h / 20.0f;
        const double c = std::cos(h) / 20.0f;
        const glm::vec3 p = scene.headPosition(h);
        // Exact equality: the scene must reproduce this double computation, cast once to float,
        // bit for bit.
        EXPECT_EQ(p.x, static_cast<float>(28.0 * std::cos(reference.Noise(s, u, c))));
        EXPECT_EQ(p.y, h);
        EXPECT_EQ(p.z, static_cast<float>(28.0 * std::sin(reference.Noise(c, u, s))));
    }
    // Noise in 0..1 keeps the head in a quarter annulus of radius 28.
    for (float h = -10.0f; h < 400.0f; h += 0.37f)
    {
        const glm::vec3 p = scene.headPosition(h);
        // 28 cos 1 ≈ 15.13 and 28 sin 1 ≈ 23.56 set these limits, each loosened a little so that
        // float rounding passes.
        ASSERT_GE(p.x, 15.12f) << h;
        ASSERT_LE(p.x, 28.0f) << h;
        ASSERT_GE(p.z, 0.0f) << h;
        ASSERT_LE(p.z, 23.57f) << h;
    }
}

// Expected fade state at a time; a zero tolerance demands an exact match.
struct FadeCase
{
    float time;
    float fadeAmount;
    glm::vec4 fadeColor;
    float tolerance;
};

TEST(TheClimbSceneUpdate, FadesInFromBlackAndOutToPaleBlueWhite)
{
    const glm::vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
    TheClimbScene scene;
    // The fade-in is halfway at 0.5 s and fully gone by 1.05 s, and it stays at zero with a black
    // colour until just before 32.5 s.
    for (const FadeCase& c : {FadeCase{0.5f, 0.5f, black, 1e-3f}, FadeCase{1.05f, 0.0f, black, 0.0f},
                              FadeCase{32.45f, 0.0f, black, 0.0f}})
    {
        RunUntil(scene, c.time);
        SCOPED_TRACE("t = " + std::to_string(scene.time));
        EXPECT_NEAR(scene.fadeAmount, c.fadeAmount, c.tolerance);
        EXPECT_EQ(scene.fadeColor, c.fadeColor);
    }

    // The first frame past 32.5 s takes the colour before the fade starts rising.
    while (scene.time <= 32.5f)
        scene.Update(frame);
    EXPECT_EQ(scene.fadeColor, glm::vec4(0.7f, 0.7f, 1.0f, 1.0f));
    // The fade then rises by dt each frame, so it reaches 1 after 60 frames, near 33.5 s.
    EXPECT_FLOAT_EQ(scene.fadeAmount, frame);

    // Each later colour uses the previous frame's fade: 0.7 + 0.3 (k - 1) / 60 at frame k.
    for (const FadeCase& c : {FadeCase{33.0f, 0.5f, {0.845f, 0.845f, 1.0f, 1.0f}, 0.01f},
                              FadeCase{33.5f, 1.0f, {0.995f, 0.995f, 1.0f, 1.0f}, 0.01f},
                              FadeCase{34.0f, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f}})
    {
        RunUntil(scene, c.time);
        SCOPED_TRACE("t = " + std::to_string(scene.time));
        // At 33.0 s k is 30, giving 0.7 + 0.3 · 29 / 60 = 0.845 at fade 0.5; at 33.5 s k is 60,
        // giving 0.995; by 34.0 s both are clamped to exactly 1.
        EXPECT_NEAR(scene.fadeAmount, c.fadeAmount, c.tolerance);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(scene.fadeColor[i], c.fadeColor[i], c.tolerance) << "component " << i;
    }
}

TEST(TheClimbSceneUpdate, TimerSproutsTheFirstBranchAfterTenSecondsThenAtAShrinkingRandomInterval)
{
    TheClimbScene scene;
    // Runs every frame except the one that would take the timer, which starts at 10 s, below zero.
    while (scene.spawnTimer - frame >= 0.0f)
        scene.Update(frame);
    EXPECT_TRUE(scene.branches.empty());
    EXPECT_NEAR(scene.time, 10.0f - frame, 1.5f * frame);
    // Taken before the spawning Update, since the branch must sit at the head's height before this
    // frame's climb.
    const glm::vec3 head = scene.headPosition(scene.climbHeight);
    srand(7);
    // The reseed below makes the rand() call inside the next Update return this same r.
    const int r = rand() % 100;
    srand(7);
    scene.Update(frame);
    ASSERT_EQ(scene.branches.size(), 1u);
    EXPECT_EQ(scene.branches[0], head) << "a branch sprouts where the head was before this frame's climb";
    ASSERT_EQ(scene.branchScales.size(), 1u);
    const double f = scene.spawnFactor;
    // The new interval is (50 f + r) · 0.01 · f + 0.01 with the updated factor; with f = 1.5 and r
    // = 0 that is 1.135 s.
    EXPECT_EQ(scene.spawnTimer, static_cast<float>((50.0 * f + r) * 0.01 * f + 0.01));
    // The factor follows 3.5 - t / 5, so it is 1.5 at 10 s.
    EXPECT_NEAR(scene.spawnFactor, 3.5f - 10.0f / 5.0f, 1e-3f);

    // A new branch grows to its size in about 0.75 s and stops there.
    EXPECT_NEAR(scene.branchScales[0], frame / 2.5f, 1e-6f);
    // Scale grows by dt / 2.5 per frame and stops at 0.3, which takes 0.75 s or 45 frames; the
    // check allows at most one step past 0.3.
    RunUntil(scene, scene.time + 0.8f);
    EXPECT_GE(scene.branchScales[0], 0.3f);
    EXPECT_LT(scene.branchScales[0], 0.3f + frame / 2.5f);

    // Late in the scene the factor has reached its floor and branches come several times a second.
    RunUntil(scene, 20.0f);
    // 3.5 - 20 / 5 would be -0.5, so the factor is held at its floor of 0.2.
    EXPECT_EQ(scene.spawnFactor, 0.2f);
    const size_t before = scene.branches.size();
    RunUntil(scene, 22.0f);
    // At f = 0.2 the interval is at most (10 + 99) · 0.002 + 0.01 = 0.228 s, so 2 s must hold at
    // least 2 / 0.23 ≈ 8.7 branches.
    EXPECT_GE(scene.branches.size() - before, 2.0f / 0.23f);
    EXPECT_EQ(scene.branches.size(), scene.branchScales.size());
}

TEST(TheClimbSceneUpdate, FirstFourBeatsOnlyCountAndFromTheFifthEveryBeatSprouts)
{
    BeatClock beat;
    TheClimbScene scene;
    scene.beat = &beat;
    // Each step runs a plain frame and then a frame with the beat flag set; 14 frames stay far
    // short of the 10 s timer, so only beats can sprout.
    for (int step = 1; step <= 7; ++step)
    {
        SCOPED_TRACE("beat " + std::to_string(step));
        scene.Update(frame);
        const size_t before = scene.branches.size();
        beat.beatFlag = true;
        scene.Update(frame);
        EXPECT_FALSE(beat.beatFlag) << "the scene consumes the flag";
        EXPECT_EQ(scene.beatsSeen, static_cast<float>(step));
        // Beats one to four only raise beatsSeen; from the fifth on, each beat adds exactly one
        // branch.
        EXPECT_EQ(scene.branches.size() - before, step > 4 ? 1u : 0u);
    }
    // A frame without a flag neither counts nor sprouts (the timer is still far off).
    const size_t branches = scene.branches.size();
    scene.Update(frame);
    EXPECT_EQ(scene.beatsSeen, 7.0f);
    EXPECT_EQ(scene.branches.size(), branches);
}

TEST(TheClimbSceneUpdate, ZeroDeltaStillAppendsAPointAndConsumesABeat)
{
    BeatClock beat;
    TheClimbScene scene;
    scene.beat = &beat;
    scene.Update(frame);
    // A full copy, to compare the state after a zero-length step.
    const TheClimbScene before = scene;
    beat.beatFlag = true;
    // With dt 0, time, height and camera stay put, yet the beat is still consumed and a path point
    // is still appended.
    scene.Update(0.0f);
    EXPECT_EQ(scene.time, before.time);
    EXPECT_EQ(scene.climbHeight, before.climbHeight);
    EXPECT_EQ(scene.camera.position, before.camera.position);
    EXPECT_FALSE(beat.beatFlag);
    EXPECT_EQ(scene.beatsSeen, 1.0f);
    ASSERT_EQ(scene.tube.path.size(), 2u);
    // Point 0 came from the first frame; this one is the head at the unchanged height.
    EXPECT_EQ(scene.tube.path[1], scene.headPosition(before.climbHeight));
    scene.Update(0.0f);
    ASSERT_EQ(scene.tube.path.size(), 3u);
    EXPECT_EQ(scene.tube.path[2], scene.tube.path[1]) << "a standing head repeats its point";
    // Rings do not move on a zero step.
    for (size_t i = 0; i < scene.rings.size(); ++i)
        EXPECT_EQ(scene.rings[i].y, before.rings[i].y);
}

TEST(TheClimbSceneUpdate, HeadClimbsAndTheCameraChasesItFromBelow)
{
    TheClimbScene scene;
    RunUntil(scene, 20.0f);
    // climbHeight is -2π + 5 t, so about 93.72 at 20 s.
    EXPECT_NEAR(scene.climbHeight, -6.2831855f + 5.0f * 20.0f, 0.01f);
    const glm::vec3 head = scene.headPosition(scene.climbHeight);
    // The camera aims one unit right, six below and one behind the head, and looks one unit above
    // it.
    EXPECT_EQ(scene.camera.targetPosition, head + glm::vec3(-1.0f, -6.0f, -1.0f));
    EXPECT_EQ(scene.camera.targetLookAt, head + glm::vec3(0.0f, 1.0f, 0.0f));
    // The actual position and look lag behind their targets, so both stay below the head.
    EXPECT_LT(scene.camera.position.y, head.y);
    EXPECT_GT(scene.camera.lookAt.y, 70.0f) << "the look climbs after the head, a little behind it";
    EXPECT_LT(scene.camera.lookAt.y, head.y);
    // 20 s at 60 frames per second is 1200 frames.
    EXPECT_EQ(scene.tube.path.size(), 1200u) << "one point per frame";
    // The fall speed is 10 + 5 t, so 110 at 20 s.
    EXPECT_NEAR(scene.ringFallSpeed, 10.0f + 5.0f * 20.0f, 0.01f);
}

TEST(TheClimbSceneUpdate, RingsFallAndWrapAboveTheCameraWhereverItIs)
{
    TheClimbScene scene;
    RunUntil(scene, 5.0f);
    scene.ringFallSpeed = 30.0f;
    const float dt = 0.5f;
    // Speed grows by 5 per second before the rings move, so this step uses 32.5 and moves a ring
    // down by 16.25.
    const float speedAfter = scene.ringFallSpeed + 5.0f * dt;
    // Ring 0 just above the camera falls below it; ring 1 stays above; ring 2 is already far below.
    const float cameraBefore = scene.camera.position.y;
    scene.rings[0].y = cameraBefore + 1.0f;
    scene.rings[1].y = cameraBefore + 100.0f;
    scene.rings[2].y = cameraBefore - 500.0f;
    scene.Update(dt);
    const float camera = scene.camera.position.y;
    ASSERT_NE(camera, cameraBefore) << "the camera moved, so the wrap must use its new height";
    // Ring 0 ends 15.25 below the old camera height and wraps; the wrap height comes from the
    // camera's position after this Update.
    EXPECT_EQ(scene.rings[0].y, camera + 3510.0f);
    EXPECT_EQ(scene.rings[1].y, cameraBefore + 100.0f - speedAfter * dt);
    EXPECT_EQ(scene.rings[2].y, camera + 3510.0f);
    for (size_t i = 0; i < scene.rings.size(); ++i)
        EXPECT_NEAR(scene.rings[i].x, 360.0f * std::sin(i / 10.0f + scene.time / 20.0f), 1e-3f) << i;
}

// The fixture provides the GL context and the width and height used below.
class TheClimbSceneGL : public GLTest
{
};

TEST_F(TheClimbSceneGL, TheNewest200PointsAreUploadedWithinTheBufferInitMade)
{
    MusicStream music;
    TheClimbScene scene;
    // Init prints only when something fails, so empty output means every load and link succeeded.
    ASSERT_EQ(CaptureStdout([&] { scene.Init(width, height, &music, nullptr); }), "")
        << "every file of the scene loads and every program links";
    // Init sizes the vertex buffer for 8500 vertices, before any point exists.
    EXPECT_EQ(scene.tube.bufferVertexCount, 8500u);
    EXPECT_TRUE(scene.tube.path.empty());

    scene.Update(frame);
    scene.Update(frame);
    EXPECT_TRUE(scene.tube.vertices.empty()) << "two points make no tube yet";
    scene.Update(frame);
    // Three points make one segment: two rings of 17 vertices, 34 in all.
    EXPECT_EQ(scene.tube.vertices.size(), 34u);

    RunUntil(scene, 5.0f);
    ASSERT_EQ(scene.tube.path.size(), 300u);
    // Only the newest 200 of 300 points are used: n points give n - 2 segments, so 198 · 17 · 2 =
    // 6732 vertices, within the 8500 allocated.
    ASSERT_EQ(scene.tube.vertices.size(), 198u * 17u * 2u);
    // The buffer holds exactly this frame's list, drawn from the newest 200 points.
    std::vector<TubeVertex> uploaded(scene.tube.vertices.size());
    glBindBuffer(GL_ARRAY_BUFFER, scene.tube.vbo);
    GLint bytes = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, uploaded.size() * sizeof(TubeVertex), uploaded.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // 8500 vertices of 32 bytes each; the size is unchanged since Init.
    EXPECT_EQ(bytes, 8500 * 32) << "never reallocated";
    EXPECT_EQ(uploaded.front().position, scene.tube.vertices.front().position);
    EXPECT_EQ(uploaded.back().position, scene.tube.vertices.back().position);
    // The newest 200 points begin at index 100, and the first vertex lies on a ring of radius 0.25
    // around it.
    const glm::vec3 oldest = scene.tube.path[100];
    EXPECT_NEAR(glm::distance(uploaded.front().position, oldest), 0.25f, 1e-4f)
        << "the first ring sits on path point 100, one radius away";
    EXPECT_EQ(FirstGLError(), 0u);
}

TEST_F(TheClimbSceneGL, ScreenProgramFadesThePictureTowardsTheFadeColour)
{
    Shader screen("data/Shaders/screenQuadShader.vs", "data/Shaders/screenQuadShader.fs");
    ScreenQuad quad;
    quad.Build();
    // A 1x1 picture of (0.2, 0.4, 0.6).
    const unsigned char texel[3] = {51, 102, 153};
    GLuint picture = 0;
    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    struct Case
    {
        float fade;
        glm::vec4 colour;
        int r, g, b;
    };
    // The output is picture + fade · (colour - picture): at 0.5 toward white (0.6, 0.7, 0.8) gives
    // 153, 178, 204; toward black it gives 26, 51, 77. A fade of 2 overshoots to (-0.2, 1.6,
    // -0.6), which is clamped to 0, 255, 0. The tolerance of 1 covers rounding.
    const Case cases[] = {
        {0.0f, {0.8f, 0.8f, 1.0f, 1.0f}, 51, 102, 153},  {1.0f, {0.8f, 0.8f, 1.0f, 1.0f}, 204, 204, 255},
        {0.5f, {1.0f, 1.0f, 1.0f, 1.0f}, 153, 178, 204}, {0.5f, {0.0f, 0.0f, 0.0f, 1.0f}, 26, 51, 77},
        {2.0f, {0.0f, 1.0f, 0.0f, 1.0f}, 0, 255, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("fade " + std::to_string(c.fade));
        glUseProgram(screen.ID);
        SetUniform(screen.ID, "fadeColor", c.colour);
        DrawToScreen(screen, quad, picture, c.fade);
        const std::vector<uint8_t> px = ReadPixels(width / 2, height / 2, 1, 1);
        EXPECT_NEAR(px[0], c.r, 1);
        EXPECT_NEAR(px[1], c.g, 1);
        EXPECT_NEAR(px[2], c.b, 1);
    }
    glDeleteTextures(1, &picture);
    EXPECT_EQ(FirstGLError(), 0u);
}

struct Picture
{
    std::vector<uint8_t> rgba;
    // Averages one channel over all RGBA pixels, stepping four bytes at a time.
    double Mean(int channel) const
    {
        double sum = 0.0;
        for (size_t i = size_t(channel); i < rgba.size(); i += 4)
            sum += rgba[i];
        return sum / static_cast<double>(rgba.size() / 4);
    }
    int Max() const { return *std::max_element(rgba.begin(), rgba.end() - 1); }
};

Picture Draw(TheClimbScene& scene)
{
    scene.Render();
    // Reads back the full fixture-sized framebuffer after rendering.
    return Picture{ReadPixels(0, 0, GLTest::width, GLTest::height)};
}

TEST_F(TheClimbSceneGL, RendersBlackThenTheClimbThenPaleBlueWhiteAndSurvivesAResize)
{
    MusicStream music;
    music.spectrum[2] = 0.05f;
    BeatClock beat;
    TheClimbScene scene;
    CaptureStdout([&] { scene.Init(width, height, &music, &beat); });

    // At time 0 the fade is complete, so every pixel must be pure black.
    scene.Update(0.0f);
    const Picture first = Draw(scene);
    for (size_t i = 0; i < first.rgba.size(); i += 4)
        ASSERT_EQ(first.rgba[i] + first.rgba[i + 1] + first.rgba[i + 2], 0) << "fully faded in black";

    while (scene.time < 16.0f)
    {
        // Advancing the clock lets real beats sprout branches alongside the timer.
        beat.Advance(frame);
        scene.Update(frame);
    }
    EXPECT_GT(scene.branches.size(), 5u);
    const Picture middle = Draw(scene);
    EXPECT_GT(middle.Max(), 200) << "the glowing tube";
    EXPECT_GT(middle.Mean(2), middle.Mean(1)) << "the shaft is blue-violet";
    // Render leaves blending and depth testing switched off.
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);

    // The lens dirt only adds light.
    music.spectrum[6] = 0.5f;
    const Picture dirty = Draw(scene);
    EXPECT_GT(dirty.Mean(0), middle.Mean(0) + 1.0);
    // Reset so that later pictures show no dirt.
    music.spectrum[6] = 0.0f;

    scene.OnResize(200, 100);
    // projection[1][1] / projection[0][0] is the aspect ratio, 200 / 100 = 2.
    EXPECT_NEAR(scene.camera.projection[1][1] / scene.camera.projection[0][0], 2.0f, 1e-4f);
    for (const Framebuffer* target :
         {&scene.depthTarget, &scene.sceneTarget, &scene.dof.target, &scene.vignette.target})
        EXPECT_EQ(target->width * 1000 + target->height, 200100);
    // Restores the fixture size so that later full-screen reads match the targets.
    scene.OnResize(width, height);

    // Close to the end of the fade the picture is nearly the fade colour, about (0.99, 0.99, 1.0),
    // hence means above 225 and 240.
    RunUntil(scene, 33.49f);
    const Picture last = Draw(scene);
    EXPECT_GT(last.Mean(2), 240.0);
    EXPECT_GT(last.Mean(0), 225.0);
    EXPECT_GE(last.Mean(2), last.Mean(0)) << "pale blue-white";
    EXPECT_EQ(FirstGLError(), 0u);
}

// The depth pre-pass target's half floats as stored.
std::vector<uint16_t> ReadDepthTarget(const TheClimbScene& scene)
{
    // Two half floats (RG) for each texel of the depth pre-pass target.
    std::vector<uint16_t> texels(size_t(scene.depthTarget.width) * scene.depthTarget.height * 2);
    glBindTexture(GL_TEXTURE_2D, scene.depthTarget.colorTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RG, GL_HALF_FLOAT, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texels;
}

// Late in the climb most rings hang beyond the far plane and some branches lie outside the view; leaving them
// out must not change a single pixel, in either pass.
TEST_F(TheClimbSceneGL, SkippingWhatLiesOutOfViewKeepsThePictureExactly)
{
    MusicStream music;
    music.spectrum[2] = 0.05f;
    music.spectrum[6] = 0.02f;
    BeatClock beat;
    TheClimbScene scene;
    CaptureStdout([&] { scene.Init(width, height, &music, &beat); });
    while (scene.time < 30.0f)
    {
        beat.Advance(frame);
        scene.Update(frame);
    }

    const Frustum frustum = scene.ViewFrustum();
    size_t ringsDrawn = 0;
    for (const glm::vec3& ring : scene.rings)
        ringsDrawn += scene.IsRingDrawn(ring, frustum) ? 1 : 0;
    EXPECT_GT(ringsDrawn, 0u);
    EXPECT_LT(ringsDrawn, scene.rings.size() / 2) << "most rings are out of view";

    // A first frame leaves the uniforms the next one inherits, so both compared frames start alike.
    Draw(scene);
    const Picture skipping = Draw(scene);
    const std::vector<uint16_t> depthSkipping = ReadDepthTarget(scene);
    // Renders the identical state again with culling off; the pixels and the depth target must
    // match byte for byte.
    scene.skipOutOfView = false;
    const Picture everything = Draw(scene);
    const std::vector<uint16_t> depthEverything = ReadDepthTarget(scene);
    EXPECT_TRUE(skipping.rgba == everything.rgba);
    EXPECT_TRUE(depthSkipping == depthEverything);
    EXPECT_EQ(FirstGLError(), 0u);
}

} // namespace
