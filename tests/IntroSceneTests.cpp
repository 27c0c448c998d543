/*
 * Steps IntroScene's update with a MusicStream whose spectrum bins are set by hand. It checks the
 * animated fields against a time line, the bass latch on bin 2, the bar heights and the bar
 * matrices. With a GL context it then checks the shader programs, the depth program's output, the
 * render targets through a resize, and two rendered frames. The scene keeps a pointer to its
 * music, so each stream outlives its scene, and changing the stream in place changes what later
 * updates hear. RunUntil moves a scene forward to a scene time, so checks on one scene run in
 * increasing time.
 */
#include "scenes/IntroScene.h"

#include "core/Shader.h"
#include "music/MusicStream.h"

#include "support/GLFixture.h"
#include "support/OutputCapture.h"
#include "support/SceneChecks.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <map>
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

// Also used as the tolerance for noiseAmount near 1 and as the one-frame offset in the expected
// flashAmount.
constexpr float frame = QuillonGL::Testing::sixtieth;

// The music the way the scene sees it: only the bins named here are non-zero.
MusicStream Spectrum(std::map<int, float> bins)
{
    MusicStream music;
    for (auto [bin, value] : bins)
        music.spectrum[bin] = value;
    return music;
}

// field points to a float member, so one table can name any animated value. withBass and silent
// are the values expected in each run, and tolerance is the absolute margin, 0 where a value is
// held exactly.
struct Expectation
{
    float time;
    const char* name;
    float IntroScene::*field;
    float withBass;
    float silent;
    float tolerance;
};

// The scene's time line at 60 frames a second, once with a steady bass from the first frame (bin 2 = 0.01,
// bin 4 = 0.002) and once with silent audio, where nothing that waits for the bass may move.
const Expectation timeLine[] = {
    {0.5f, "fadeIn", &IntroScene::fadeIn, 0.25f, 0.25f, 1e-3f},
    {0.5f, "titleTilt", &IntroScene::titleTilt, 22.5f, 0.0f, 0.05f},
    {0.5f, "sphereScale", &IntroScene::sphereScale, 0.5f / 1.85f, 0.0f, 1e-3f},
    {0.5f, "noisePhase", &IntroScene::noisePhase, 1.0f, 1.0f, 1e-3f},
    {1.0f, "fadeIn", &IntroScene::fadeIn, 0.0f, 0.0f, 0.0f},
    {3.0f, "titleTilt (stops at 90)", &IntroScene::titleTilt, 90.375f, 0.0f, 0.4f},
    {3.0f, "sphereScale", &IntroScene::sphereScale, 1.0f, 0.0f, 0.0f},
    {8.0f, "ringDepth", &IntroScene::ringDepth, 16.75f, 16.75f, 0.02f},
    {8.0f, "circleGrowth", &IntroScene::circleGrowth, 4.5f, 4.5f, 0.03f},
    {8.0f, "circleAlpha", &IntroScene::circleAlpha, 0.5f, 0.5f, 0.01f},
    {8.0f, "noiseAmount", &IntroScene::noiseAmount, 0.0f, 0.0f, 0.0f},
    {8.0f, "barsAlpha", &IntroScene::barsAlpha, 0.0f, 0.0f, 0.0f},
    {9.5f, "barsAlpha", &IntroScene::barsAlpha, 0.5f, 0.5f, 0.02f},
    {12.0f, "barsAlpha (held at 1)", &IntroScene::barsAlpha, 1.0f, 1.0f, 0.0f},
    {12.0f, "noiseAmount (stops near 1)", &IntroScene::noiseAmount, 1.0f, 0.0f, frame},
    {12.0f, "groupGrowth", &IntroScene::groupGrowth, 0.25f, -0.5f, 0.01f},
    {20.0f, "ringDepth", &IntroScene::ringDepth, 4.75f, 4.75f, 0.02f},
    {20.0f, "logoGlow", &IntroScene::logoGlow, 0.0f, 0.0f, 0.0f},
    {27.0f, "barsAlpha (faded out)", &IntroScene::barsAlpha, 0.0f, 0.0f, 0.0f},
    {27.0f, "ringDepth (at rest)", &IntroScene::ringDepth, 0.0f, 0.0f, 0.0f},
    {27.0f, "logoGlow", &IntroScene::logoGlow, 0.4f, 0.4f, 0.01f},
    {27.0f, "groupGrowth (stops at 25 s)", &IntroScene::groupGrowth, 3.5f, -0.5f, 0.01f},
    {27.0f, "logoSpin", &IntroScene::logoSpin, 0.0f, 0.0f, 0.0f},
    {33.0f, "logoGlow (held at 1)", &IntroScene::logoGlow, 1.0f, 1.0f, 0.0f},
    {33.0f, "logoSpin", &IntroScene::logoSpin, 52.5f, 52.5f, 0.3f},
    {41.0f, "noiseAmount (eaten by the bass)", &IntroScene::noiseAmount, 0.7f, 0.0f, 0.03f},
    {41.0f, "sphereScale (swelled by the bass)", &IntroScene::sphereScale, 1.3f, 0.0f, 0.03f},
    {41.0f, "logoSpin", &IntroScene::logoSpin, 172.5f, 172.5f, 0.3f},
    {41.0f, "sphereOffsetY", &IntroScene::sphereOffsetY, 0.0f, 0.0f, 0.0f},
    {43.0f, "sphereScale (held at 1.4)", &IntroScene::sphereScale, 1.4f, 0.0f, 0.0f},
    {43.0f, "noiseAmount (held at 0)", &IntroScene::noiseAmount, 0.0f, 0.0f, 0.0f},
    {43.0f, "logoSpin (held at 180)", &IntroScene::logoSpin, 180.0f, 180.0f, 0.0f},
    {43.0f, "flashAmount", &IntroScene::flashAmount, 0.2f - 0.125f * frame, 0.0f, 1e-4f},
    {43.0f, "ringRise", &IntroScene::ringRise, 4.0f, 4.0f, 0.07f},
    {43.0f, "sphereOffsetY", &IntroScene::sphereOffsetY, -2.0f, -2.0f, 0.04f},
    {44.0f, "sphereOffsetY (hand-off)", &IntroScene::sphereOffsetY, -4.0f, -4.0f, 0.04f},
    {44.0f, "circleAlpha (no floor)", &IntroScene::circleAlpha, -17.5f, -17.5f, 0.03f},
    {44.0f, "ringDepth", &IntroScene::ringDepth, 0.0f, 0.0f, 0.0f},
};

// Each run builds a fresh scene. Rows are in time order, so RunUntil only moves the same scene
// forward. Each row also checks that the latch is set only in the bass run, that the title shows
// only before 42 s, and that the light stays at (-10, 0, 1). Comparing runs shows what waits for
// the bass: titleTilt, sphereScale and noiseAmount stay 0 and groupGrowth stays -0.5 without it.
TEST(IntroSceneUpdate, TimeLineWithBassAndWithSilentAudio)
{
    for (bool silent : {false, true})
    {
        SCOPED_TRACE(silent ? "silent audio" : "steady bass");
        // Bin 2 = 0.01 is above the threshold that the next test brackets between 0.005 and
        // 0.0051.
        MusicStream music = silent ? Spectrum({}) : Spectrum({{2, 0.01f}, {4, 0.002f}});
        IntroScene scene;
        scene.music = &music;
        for (const Expectation& e : timeLine)
        {
            RunUntil(scene, e.time);
            SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(e.time) + " s");
            EXPECT_NEAR(scene.*e.field, silent ? e.silent : e.withBass, e.tolerance);
            EXPECT_EQ(scene.musicStarted, !silent);
            EXPECT_EQ(scene.showTitle, e.time < 42.0f);
            EXPECT_EQ(scene.lightPosition, glm::vec3(-10.0f, 0.0f, 1.0f));
        }
    }
}

TEST(IntroSceneUpdate, OnlyBassInBinTwoAboveTheThresholdLatchesAndTheLatchHolds)
{
    struct Case
    {
        int bin;
        float value;
        bool latches;
    };
    // Bin 2 must exceed a value between 0.005 and 0.0051; even 1.0 in bins 1, 3 or 4 never
    // latches.
    for (Case c : {Case{2, 0.005f, false}, Case{2, 0.0051f, true}, Case{1, 1.0f, false}, Case{3, 1.0f, false},
                   Case{4, 1.0f, false}})
    {
        SCOPED_TRACE("bin " + std::to_string(c.bin) + " = " + std::to_string(c.value));
        MusicStream music = Spectrum({{c.bin, c.value}});
        IntroScene scene;
        scene.music = &music;
        scene.Update(frame);
        EXPECT_EQ(scene.musicStarted, c.latches);
        // The bass goes quiet again: what it started carries on.
        music = Spectrum({});
        RunUntil(scene, 1.0f);
        EXPECT_EQ(scene.musicStarted, c.latches);
        // Growth after the latch is steady. The time line has 22.5 degrees and 0.5/1.85 at 0.5 s,
        // and here at 1 s they are 45 and 1/1.85.
        EXPECT_NEAR(scene.titleTilt, c.latches ? 45.0f : 0.0f, 0.05f);
        EXPECT_NEAR(scene.sphereScale, c.latches ? 1.0f / 1.85f : 0.0f, 1e-3f);
    }
}

TEST(IntroSceneUpdate, LateBassTiltsFirstAndOnlyThenBuildsTheRipples)
{
    MusicStream music;
    IntroScene scene;
    scene.music = &music;
    RunUntil(scene, 10.0f);
    EXPECT_FALSE(scene.musicStarted);
    music = Spectrum({{2, 0.01f}});
    // The bass arrives just after 10 s, and at 45 degrees a second the tilt is near 45 at 11 s and
    // reaches 90 near 12 s.
    RunUntil(scene, 11.0f);
    EXPECT_NEAR(scene.titleTilt, 45.0f, 0.1f);
    EXPECT_EQ(scene.noiseAmount, 0.0f) << "ripples wait until the title has tilted";
    EXPECT_EQ(scene.groupGrowth, -0.5f);
    RunUntil(scene, 12.5f);
    // groupGrowth grows 0.25 a second (the time line climbs from 0.25 at 12 s to 3.5 at 25 s), so
    // half a second after the tilt ends it gains 0.125.
    EXPECT_NEAR(scene.noiseAmount, 0.5f, 0.05f);
    EXPECT_NEAR(scene.groupGrowth, -0.5f + 0.125f, 0.02f);
    // The sphere still grows, from its own start, as long as the scene is younger than 25 s.
    EXPECT_NEAR(scene.sphereScale, 1.0f, 1e-6f);
    MusicStream late;
    IntroScene tooLate;
    tooLate.music = &late;
    RunUntil(tooLate, 25.5f);
    // The latch still sets after 25.5 s, but the sphere's growth must start before 25 s, so its
    // scale stays 0.
    late.spectrum[2] = 0.01f;
    RunUntil(tooLate, 28.0f);
    EXPECT_TRUE(tooLate.musicStarted);
    EXPECT_EQ(tooLate.sphereScale, 0.0f) << "a sphere that has not started by 25 s stays hidden";
}

TEST(IntroSceneBars, OuterBarsReadBinsOneToFiveAndTheMiddleSevenAreSkipped)
{
    MusicStream music;
    // Bins 0 to 11 hold 0.01 to 0.12. Bar i is stored at i + 8, and a drawn bar is ten times bin 9
    // - |i|. Bars at ±8 read bin 1 (0.02 x 10 = 0.2), bars at ±4 read bin 5, and the seven middle
    // heights stay 0.
    for (int bin = 0; bin < 12; ++bin)
        music.spectrum[bin] = 0.01f * static_cast<float>(bin + 1);
    IntroScene scene;
    scene.music = &music;
    scene.UpdateBarHeights();
    for (int i = -8; i <= 8; ++i)
    {
        SCOPED_TRACE("bar " + std::to_string(i));
        const bool drawn = i < -3 || i > 3;
        EXPECT_EQ(IntroScene::IsBarDrawn(i), drawn);
        const int bin = 9 - std::abs(i);
        EXPECT_NEAR(scene.barHeights[i + 8], drawn ? music.spectrum[bin] * 10.0f : 0.0f, 1e-6f);
    }
    EXPECT_NEAR(scene.barHeights[0], 0.2f, 1e-6f) << "the outermost bar shows bin 1";

    // The unit quad spans -1..1: the upper bar stands on 0.8 and is 2h tall, its mirror hangs from -1.6.
    const float h = 0.3f;
    struct Corner
    {
        bool mirrored;
        glm::vec4 local;
        glm::vec3 world;
    };
    // For index 3 the bar is centred at x = 6 with half-width 0.4 and z = -10. The upright top
    // corner lands at 0.8 + 0.6 = 1.4, and the mirrored one at -1.6 - 0.6 = -2.2, below its base.
    for (Corner c : {Corner{false, {-1, -1, 0, 1}, {6.0f - 0.4f, 0.8f, -10.0f}},
                     Corner{false, {1, 1, 0, 1}, {6.0f + 0.4f, 0.8f + 2.0f * h, -10.0f}},
                     Corner{true, {-1, -1, 0, 1}, {6.0f - 0.4f, -1.6f, -10.0f}},
                     Corner{true, {1, 1, 0, 1}, {6.0f + 0.4f, -1.6f - 2.0f * h, -10.0f}}})
    {
        const glm::vec4 p = IntroScene::BarModel(3, h, c.mirrored) * c.local;
        EXPECT_NEAR(p.x, c.world.x, 1e-5f);
        EXPECT_NEAR(p.y, c.world.y, 1e-5f);
        EXPECT_NEAR(p.z, c.world.z, 1e-5f);
    }
}

class IntroSceneGL : public GLTest
{
};

TEST_F(IntroSceneGL, ProgramsBuildWithoutAnyReport)
{
    // Paths omit the extension, as with the .vs and .fs pair loaded below.
    ExpectProgramsBuildSilently({"data/Shaders/Intro/blackSphere", "data/Shaders/Intro/depthBufferShader",
                                 "data/Shaders/Intro/ring", "data/Shaders/Intro/text",
                                 "data/Shaders/Intro/testPo", "data/Shaders/screenQuadShader"});
}

TEST_F(IntroSceneGL, DepthProgramWritesTheDistanceAlongTheViewAndACoverageMark)
{
    Shader depth("data/Shaders/Intro/depthBufferShader.vs", "data/Shaders/Intro/depthBufferShader.fs");
    Framebuffer target;
    // Two float channels plus depth. Blending is off so the written values land unmixed over the
    // cleared zeros.
    target.Init(width, height, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(depth.ID);
    // A quad 7 units ahead of the camera covering the left half of the picture.
    const float halfHeight = 7.0f * std::tan(glm::radians(22.5f)), halfWidth = halfHeight * width / height;
    // With a 45-degree vertical view, depth 7 spans ±halfHeight vertically and ±halfWidth across.
    // Shifting left by halfWidth/2 and scaling by halfWidth/2 makes the quad's -1..1 cover
    // -halfWidth..0.
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(-halfWidth / 2.0f, 0.0f, -7.0f));
    model = glm::scale(model, glm::vec3(halfWidth / 2.0f, halfHeight, 1.0f));
    const glm::mat4 identity(1.0f);
    const glm::mat4 projection = glm::perspective(glm::radians(45.0f), float(width) / height, 1.0f, 100.0f);
    glUniformMatrix4fv(glGetUniformLocation(depth.ID, "model"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix4fv(glGetUniformLocation(depth.ID, "view"), 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix4fv(glGetUniformLocation(depth.ID, "projection"), 1, GL_FALSE, glm::value_ptr(projection));
    UnitQuad quad;
    quad.Build();
    glBindVertexArray(quad.vao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);

    float drawn[2] = {}, empty[2] = {};
    // A quarter of the width lies inside the quad and three quarters lies outside it. Red should
    // hold the distance 7 and green the mark 1, while the empty pixel keeps the clear's 0 in both.
    glReadPixels(width / 4, height / 2, 1, 1, GL_RG, GL_FLOAT, drawn);
    glReadPixels(3 * width / 4, height / 2, 1, 1, GL_RG, GL_FLOAT, empty);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_NEAR(drawn[0], 7.0f, 0.01f);
    EXPECT_EQ(drawn[1], 1.0f);
    EXPECT_EQ(empty[0], 0.0f);
    EXPECT_EQ(empty[1], 0.0f);
    EXPECT_EQ(FirstGLError(), 0u);
}

GLint InternalFormatOf(unsigned int texture)
{
    return QuillonGL::Testing::TextureLevelParameter(GL_TEXTURE_2D, texture, GL_TEXTURE_2D,
                                                     GL_TEXTURE_INTERNAL_FORMAT);
}

TEST_F(IntroSceneGL, ColourTargetIsHalfFloatAtInitAndStaysSoThroughAResize)
{
    MusicStream music;
    IntroScene scene;
    CaptureStdout([&] { scene.Init(width, height, &music, nullptr); });
    EXPECT_EQ(scene.nearPlane, 1.0f);
    EXPECT_EQ(scene.farPlane, 100.0f);
    EXPECT_EQ(scene.colorTarget.internalFormat, static_cast<unsigned int>(GL_RGB16F));
    // The format GL reports for the texture is checked as well as the recorded field.
    EXPECT_EQ(InternalFormatOf(scene.colorTarget.colorTexture), GL_RGB16F);
    EXPECT_EQ(scene.camera.position, glm::vec3(0.0f, 0.0f, 8.0f));
    EXPECT_EQ(scene.flashTint, glm::vec3(0.4f, 0.4f, 1.0f));

    // Every target, the viewport and the projection follow the resize. A perspective matrix has
    // [1][1] = f and [0][0] = f / aspect, so their ratio is the new aspect, 200 / 100 = 2.
    scene.OnResize(200, 100);
    EXPECT_EQ(scene.width, 200);
    EXPECT_EQ(scene.colorTarget.internalFormat, static_cast<unsigned int>(GL_RGB16F));
    EXPECT_EQ(InternalFormatOf(scene.colorTarget.colorTexture), GL_RGB16F);
    for (const Framebuffer* target : {&scene.colorTarget, &scene.bloom.target, &scene.vignette.target})
    {
        EXPECT_EQ(target->width, 200);
        EXPECT_EQ(target->height, 100);
    }
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);
    // Projection rebuilt with the new aspect (2:1).
    EXPECT_NEAR(scene.camera.projection[1][1] / scene.camera.projection[0][0], 2.0f, 1e-4f);
    EXPECT_EQ(FirstGLError(), 0u);
}

Picture Draw(IntroScene& scene)
{
    scene.Render();
    return Picture::Read();
}

TEST_F(IntroSceneGL, FirstFrameIsBlackAndAtTwentySecondsTheDarkSphereSitsAmongLitPixels)
{
    // Bin 2 = 0.05 is above the threshold, so the bass latches on the first update and the 20 s
    // frame shows the grown sphere.
    MusicStream music = Spectrum({{1, 0.08f}, {2, 0.05f}, {3, 0.06f}, {4, 0.04f}, {5, 0.05f}});
    IntroScene scene;
    EXPECT_EQ(CaptureStdout([&] { scene.Init(width, height, &music, nullptr); }), "")
        << "every file of the scene loads and every program links";

    const Picture first = Draw(scene);
    EXPECT_EQ(first.Brightest(0, 0, width, height), 0) << "scene time 0 is fully faded out";

    RunUntil(scene, 20.0f);
    const Picture later = Draw(scene);
    // The sphere (scale 1 at the origin, eight units away) covers the middle of the picture.
    EXPECT_LT(later.Brightest(width / 2 - 4, height / 2 + 3, width / 2 + 4, height / 2 + 8), 40);
    // More than one pixel in twenty brighter than 60 counts as a lit frame.
    EXPECT_GT(later.LitPixels(60), width * height / 20) << "background, bars and title are lit";
    // The lettering stands in the upper left corner, clear of the sphere, the ring and the logo.
    EXPECT_GT(later.Brightest(width / 16, height - height / 6, width / 3, height - height / 24), 150);
    EXPECT_EQ(FirstGLError(), 0u);
}

} // namespace
