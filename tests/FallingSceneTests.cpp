#include "scenes/FallingScene.h"

#include "core/SOILTexture.h"
#include "core/Shader.h"
#include "core/UnitQuad.h"
#include "music/BeatClock.h"
#include "music/MusicStream.h"

#include "support/GLFixture.h"
#include "support/OutputCapture.h"
#include "support/SceneChecks.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <string>
#include <vector>

using namespace QuillonGL;
using QuillonGL::Testing::CaptureStdout;
using QuillonGL::Testing::FirstGLError;
using QuillonGL::Testing::GLTest;
using QuillonGL::Testing::Picture;
using QuillonGL::Testing::RunUntil;

namespace
{

constexpr float frame = QuillonGL::Testing::sixtieth;

// The scene as Init leaves it, for the parts of Update that need no GL: the rings and the cameras.
void PlaceLikeInit(FallingScene& scene)
{
    for (int n = 0; n >= -39; --n)
        scene.rings.push_back(glm::vec3(0.0f, 8.0f * static_cast<float>(n) - 10.0f, 0.0f));
    scene.camera = Camera(glm::vec3(0.0f, 0.0f, 8.0f));
    scene.overlayCamera = FixedCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 10.0f));
}

TEST(FallingSceneUpdate, OnlyTheFifthBeatOnMovesThePhaseThroughOneTwoThreeZeroAndFlashes)
{
    BeatClock beat;
    FallingScene scene;
    scene.beat = &beat;
    PlaceLikeInit(scene);
    struct Step
    {
        int beatNumber;
        float phase;
        float flash;
    };
    // The flash is set by the beat and then loses one frame's worth in the same update.
    const float lit = 1.0f - frame;
    for (Step s : {Step{1, 0, 0}, Step{2, 0, 0}, Step{3, 0, 0}, Step{4, 0, 0}, Step{5, 1, lit},
                   Step{6, 2, lit}, Step{7, 3, lit}, Step{8, 0, lit}, Step{9, 1, lit}})
    {
        SCOPED_TRACE("beat " + std::to_string(s.beatNumber));
        beat.beatFlag = true;
        scene.Update(frame);
        EXPECT_FALSE(beat.beatFlag) << "the scene consumes the flag";
        EXPECT_EQ(scene.beatCount, static_cast<float>(s.beatNumber));
        EXPECT_EQ(scene.beatPhase, s.phase);
        EXPECT_NEAR(scene.beatFlash, s.flash, 1e-6f);
        // Frames without a beat change nothing but the flash, which decays at 1 per second to 0.
        for (int f = 0; f < 30; ++f)
            scene.Update(frame);
        EXPECT_EQ(scene.beatPhase, s.phase);
        EXPECT_NEAR(scene.beatFlash, s.flash > 0.0f ? 1.0f - 31.0f * frame : 0.0f, 1e-5f);
    }
    RunUntil(scene, scene.time + 2.0f);
    EXPECT_EQ(scene.beatFlash, 0.0f);
}

TEST(FallingSceneUpdate, BassFollowsBinFourAtOnceAndTheSpectrumSumAddsBinTwoEachFrame)
{
    MusicStream music;
    FallingScene scene;
    scene.music = &music;
    PlaceLikeInit(scene);
    struct Step
    {
        float bin4;
        float bassLevel;
    };
    // Loud, quieter (no held peak), silent, and a level below one frame's decay.
    for (Step s : {Step{0.05f, 5.0f - 4.0f * frame}, Step{0.01f, 1.0f - 4.0f * frame}, Step{0.0f, 0.0f},
                   Step{0.0005f, 0.0f}})
    {
        SCOPED_TRACE("bin 4 = " + std::to_string(s.bin4));
        music.spectrum[4] = s.bin4;
        scene.Update(frame);
        EXPECT_NEAR(scene.bassLevel, s.bassLevel, 1e-5f);
    }
    scene.spectrumSum = 0.0f;
    music.spectrum[2] = 0.25f;
    for (int f = 0; f < 8; ++f)
        scene.Update(frame);
    EXPECT_FLOAT_EQ(scene.spectrumSum, 2.0f) << "one addition per frame, whatever the frame time";
}

TEST(FallingSceneUpdate, RingsAccelerateToTwentyAndARingAboveTenWrapsToTheBottomInTheSameFrame)
{
    FallingScene scene;
    PlaceLikeInit(scene);
    scene.Update(frame);
    EXPECT_NEAR(scene.rings[0].y, -10.0f + 4.0f * frame, 1e-5f) << "first frame at the initial speed";
    EXPECT_NEAR(scene.rings[39].y, -322.0f + 4.0f * frame, 1e-4f);
    EXPECT_NEAR(scene.ringRiseSpeed, 4.0f + frame, 1e-6f);
    // Each ring turns about the vertical by its own phase along the stack.
    EXPECT_NEAR(scene.rings[10].x, 360.0f * std::sin(1.0f + frame / 20.0f), 1e-3f);

    RunUntil(scene, 8.0f);
    EXPECT_NEAR(scene.ringRiseSpeed, 12.0f, 0.02f);
    RunUntil(scene, 17.0f);
    EXPECT_EQ(scene.ringRiseSpeed, 20.0f) << "held at 20 from 16 s";

    struct Case
    {
        float before;
        float after;
    };
    // Just below the top, just under the line after the step, and well over it.
    for (Case c : {Case{9.0f, 9.0f + 20.0f * frame}, Case{9.9f, -312.0f}, Case{10.0f, -312.0f}})
    {
        SCOPED_TRACE("ring at " + std::to_string(c.before));
        scene.rings[5].y = c.before;
        scene.Update(frame);
        EXPECT_NEAR(scene.rings[5].y, c.after, 1e-4f);
    }
    for (const glm::vec3& ring : scene.rings)
    {
        EXPECT_LE(ring.y, 10.0f);
        EXPECT_GE(ring.y, -312.0f);
        EXPECT_EQ(ring.z, 0.0f);
    }
}

struct TimeLineCase
{
    float time;
    glm::vec3 target;
    float sphereOffsetY;
    float sphereSink;
    float fadeAmount;
    float tunnelRise;
};

// At 60 frames a second, with the Intro's hand-off leaving the sphere 4 units low.
const TimeLineCase timeLine[] = {
    {0.5f, {-2, 8, 1}, -3.5f, 0, 0, 0.5f},
    {2.0f, {-2, 8, 1}, -2.0f, 0, 0, 2.0f},
    {4.5f, {-2, 8, 1}, 0, 0, 0, 4.5f},
    {16.0f, {2, 5, 2}, 0, 0, 0, 16.0f},
    {21.0f, {0.1f, 7, 0.1f}, 0, 0, 0, 21.0f},
    {30.0f, {0.3f, 10, 0.1f}, 0, 0, 0, 30.0f},
    {37.0f, {2, 8, 1}, 0, 0, 0, 35.0f + 11.0f * 2.0f},
    {41.5f, {-4, 4, 1}, 0, 7.5f, 0.375f, 35.0f + 11.0f * 6.5f},
    {43.0f, {-4, 4, 1}, 0, 15.0f, 0.75f, 35.0f + 11.0f * 8.0f},
};

TEST(FallingSceneUpdate, TimeLineOfTheCameraTheHandOffTheSinkTheTunnelAndTheFade)
{
    FallingScene scene;
    PlaceLikeInit(scene);
    scene.sphereOffsetY = -4.0f;
    for (const TimeLineCase& c : timeLine)
    {
        RunUntil(scene, c.time);
        SCOPED_TRACE("at " + std::to_string(c.time) + " s");
        EXPECT_EQ(scene.camera.targetPosition, c.target);
        EXPECT_NEAR(scene.sphereOffsetY, c.sphereOffsetY, 0.02f);
        EXPECT_LE(scene.sphereOffsetY, 0.0f);
        EXPECT_NEAR(scene.sphereSink, c.sphereSink, 0.1f);
        EXPECT_NEAR(scene.fadeAmount, c.fadeAmount, 0.01f);
        EXPECT_NEAR(scene.tunnelRise, c.tunnelRise, 0.15f);
        EXPECT_EQ(scene.lightPosition, glm::vec3(-10.0f, 0.0f, 1.0f));
        EXPECT_EQ(scene.camera.up, glm::vec3(0.0f, 1.0f, 0.0f));
        // The overlay camera never leaves the origin and keeps looking along +z.
        EXPECT_EQ(scene.overlayCamera.position, glm::vec3(0.0f));
        EXPECT_GT(scene.overlayCamera.lookAt.z, 0.25f);
    }
    // The eye glides at one unit per second: two seconds after the last change it is still on its way.
    EXPECT_GT(glm::length(scene.camera.position - glm::vec3(-4, 4, 1)), 1.0f);
}

TEST(FallingSceneBeams, TheLitPairIsHeldWhileThePhaseMatchesThenFadesBelowZero)
{
    FallingScene scene;
    scene.deltaTime = 0.25f;
    scene.beatPhase = 2.0f;
    for (int f = 0; f < 8; ++f)
    {
        scene.LightBeamPair();
        // What the frame draws: the pair at |i| = 2 fully lit, the others not at all.
        for (int i = -3; i <= 3; ++i)
        {
            if (i == 0)
                continue;
            EXPECT_EQ(scene.beamAlpha[i + 3] > 0.0f, std::abs(i) == 2) << "beam " << i;
        }
        EXPECT_EQ(scene.beamAlpha[1], 1.0f);
        EXPECT_EQ(scene.beamAlpha[5], 1.0f);
        scene.FadeBeams();
    }
    scene.beatPhase = 3.0f;
    const float after[] = {0.5f, 0.25f, 0.0f, -0.25f, -0.5f};
    for (float expected : after)
    {
        scene.LightBeamPair();
        scene.FadeBeams();
        EXPECT_EQ(scene.beamAlpha[1], expected);
        EXPECT_EQ(scene.beamAlpha[5], expected);
        EXPECT_EQ(scene.beamAlpha[0], 0.75f) << "the new pair stays held";
        EXPECT_EQ(scene.beamAlpha[6], 0.75f);
    }
    // Phase 0 lights nothing: the middle entry is never lit and every beam keeps falling.
    scene.beatPhase = 0.0f;
    scene.LightBeamPair();
    scene.FadeBeams();
    for (float alpha : scene.beamAlpha)
        EXPECT_LT(alpha, 0.75f);
    EXPECT_LT(scene.beamAlpha[3], 0.0f);
}

TEST(FallingSceneBeams, BeamsStandInPairsTwentyFiveToThirtyFiveUnitsOutAndFortyAhead)
{
    struct Case
    {
        int i;
        float x;
    };
    for (Case c : {Case{-3, -35}, Case{-2, -30}, Case{-1, -25}, Case{1, 25}, Case{2, 30}, Case{3, 35}})
    {
        SCOPED_TRACE("beam " + std::to_string(c.i));
        const glm::mat4 model = FallingScene::BeamModel(c.i);
        // The unit quad spans -1..1: two units wide, stretched to eighty tall.
        const glm::vec4 low = model * glm::vec4(-1, -1, 0, 1);
        const glm::vec4 high = model * glm::vec4(1, 1, 0, 1);
        EXPECT_NEAR(low.x, c.x - 1.0f, 1e-4f);
        EXPECT_NEAR(high.x, c.x + 1.0f, 1e-4f);
        EXPECT_NEAR(low.y, -40.0f, 1e-4f);
        EXPECT_NEAR(high.y, 40.0f, 1e-4f);
        EXPECT_NEAR(low.z, 40.0f, 1e-4f);
    }
}

class FallingSceneGL : public GLTest
{
};

TEST_F(FallingSceneGL, InitLoadsEverythingAndPlacesRingsCamerasAndParticles)
{
    MusicStream music;
    BeatClock beat;
    FallingScene scene;
    EXPECT_EQ(CaptureStdout([&] { scene.Init(width, height, &music, &beat); }), "")
        << "every file loads, every program links and every target is complete";
    EXPECT_EQ(scene.nearPlane, 1.0f);
    EXPECT_EQ(scene.farPlane, 1000.0f);
    ASSERT_EQ(scene.rings.size(), 40u);
    EXPECT_EQ(scene.rings[0], glm::vec3(0.0f, -10.0f, 0.0f));
    EXPECT_EQ(scene.rings[39], glm::vec3(0.0f, -322.0f, 0.0f));
    EXPECT_EQ(scene.ringWrapHeight, -312.0f);
    EXPECT_EQ(scene.camera.position, glm::vec3(0.0f, 0.0f, 8.0f));
    EXPECT_EQ(scene.overlayCamera.lookAt, glm::vec3(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(scene.particles.offset, glm::vec3(0.0f, -20.0f, 0.0f));
    EXPECT_EQ(scene.particles.particleScale, glm::vec3(0.8f));
    EXPECT_EQ(scene.particles.spawnRate, 0.8f);
    EXPECT_EQ(scene.particles.texture, scene.pollenTexture.id);
    EXPECT_EQ(scene.envMap.width, 1024);
    EXPECT_EQ(scene.sceneTarget.internalFormat, static_cast<unsigned int>(GL_RGB16));
    EXPECT_GT(scene.ringModel.meshes.size(), 0u);
    EXPECT_GT(scene.ringGlowModel.meshes.size(), 0u);
    EXPECT_GT(scene.tunnelModel.meshes.size(), 0u);

    scene.OnResize(200, 100);
    for (const Framebuffer* target : {&scene.sceneTarget, &scene.bloom.target, &scene.vignette.target})
    {
        EXPECT_EQ(target->width, 200);
        EXPECT_EQ(target->height, 100);
    }
    EXPECT_EQ(scene.sceneTarget.internalFormat, static_cast<unsigned int>(GL_RGB16));
    for (const Camera* camera : {&scene.camera, &scene.overlayCamera})
        EXPECT_NEAR(camera->projection[1][1] / camera->projection[0][0], 2.0f, 1e-4f);
    EXPECT_EQ(FirstGLError(), 0u);
}

// The rings' halos glow in the sphere's colour between beats and brighter on a counted beat.
TEST_F(FallingSceneGL, HalosGlowWithTheBeatFlash)
{
    MusicStream music;
    BeatClock beat;
    FallingScene scene;
    CaptureStdout([&] { scene.Init(width, height, &music, &beat); });
    RunUntil(scene, 3.0f);
    auto render = [&](float flash)
    {
        scene.beatFlash = flash;
        scene.Render();
        glm::vec3 sent(0.0f);
        glGetUniformfv(scene.textShader.ID, glGetUniformLocation(scene.textShader.ID, "flashColor"),
                       &sent[0]);
        EXPECT_EQ(sent, scene.sphereFlashBase * (0.35f + flash)) << "flash " << flash;
        // Strongly blue pixels: the halos (the sphere is dark, the rings grey, the sky violet).
        return Picture::Read().Count(0, 0, width, height,
                                     [](int r, int, int b) { return b > 80 && b > r + 30; });
    };
    const int between = render(0.0f), onBeat = render(1.0f);
    EXPECT_GT(between, 20) << "a glow between beats";
    EXPECT_GT(onBeat, between + 20) << "a brighter one on the beat";
    EXPECT_EQ(FirstGLError(), 0u);
}

// A beam is light: over the dark sky it stands in, the bar picture through the ui program, blended as the
// scene blends it, brightens its middle and darkens nothing, so it shows no dark edges.
TEST_F(FallingSceneGL, BeamsBrightenWhatLiesBehindThemAndDarkenNothing)
{
    Shader ui("data/Shaders/ui.vs", "data/Shaders/ui.fs");
    SOILTexture beam;
    beam.Load("data/w.jpg", false);
    UnitQuad quad;
    quad.Build();
    glClearColor(0.05f, 0.05f, 0.05f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui.ID);
    const glm::mat4 identity(1.0f);
    // The bar across the middle half of the picture, from top to bottom.
    const glm::mat4 model = glm::scale(identity, glm::vec3(0.5f, 1.0f, 1.0f));
    glUniformMatrix4fv(glGetUniformLocation(ui.ID, "view"), 1, GL_FALSE, &identity[0][0]);
    glUniformMatrix4fv(glGetUniformLocation(ui.ID, "projection"), 1, GL_FALSE, &identity[0][0]);
    glUniformMatrix4fv(glGetUniformLocation(ui.ID, "model"), 1, GL_FALSE, &model[0][0]);
    glUniform1i(glGetUniformLocation(ui.ID, "uiTexture"), 0);
    glUniform3f(glGetUniformLocation(ui.ID, "setColor"), 0.2f, 0.2f, 0.25f);
    glUniform1f(glGetUniformLocation(ui.ID, "alpha"), 1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, beam.id);
    glBindVertexArray(quad.vao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glDisable(GL_BLEND);

    const Picture picture = Picture::Read();
    const int background = 13; // 0.05 of 255, rounded
    int darker = 0;
    for (int x = 0; x < width; ++x)
        darker += picture.At(x, height / 2)[2] < background - 1;
    EXPECT_EQ(darker, 0) << "no dark edges";
    EXPECT_GT(picture.At(width / 2, height / 2)[2], background + 40) << "a bright middle";
    EXPECT_LT(picture.At(width / 2 + width / 5, height / 2)[2], picture.At(width / 2, height / 2)[2])
        << "fading towards the sides";
    EXPECT_EQ(FirstGLError(), 0u);
}

// Pixels of one face of the environment cube map.
std::vector<float> Face(unsigned int cube, int face, int size)
{
    std::vector<float> rgb(size_t(size) * size * 3);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGB, GL_FLOAT, rgb.data());
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return rgb;
}

TEST_F(FallingSceneGL, FrameShowsTheDarkSphereAmongLitPixelsAndEveryCubeFaceHoldsTheRings)
{
    MusicStream music;
    music.spectrum[4] = 0.02f;
    BeatClock beat;
    FallingScene scene;
    CaptureStdout([&] { scene.Init(width, height, &music, &beat); });
    // Three seconds in, the nearest rings have risen into view around the sphere.
    RunUntil(scene, 3.0f);
    scene.Render();
    const Picture picture = Picture::Read();
    EXPECT_EQ(FirstGLError(), 0u);

    // The camera has glided up and to the left, looking down at the sphere in the middle of the picture.
    EXPECT_LT(picture.Brightest(width / 2 - 4, height / 2 - 4, width / 2 + 4, height / 2 + 4), 60)
        << "the sphere's dark face";
    EXPECT_GT(picture.LitPixels(60), width * height / 10) << "background, rings and tunnel are lit";

    // Every face was drawn with the same view, so all six hold the same lit picture of the rings.
    const std::vector<float> first = Face(scene.envMap.cubeTexture, 0, 1024);
    const auto lit = std::count_if(first.begin(), first.end(), [](float v) { return v > 0.05f; });
    EXPECT_GT(lit, 1024 * 1024 / 50);
    for (int face = 1; face < 6; ++face)
        EXPECT_TRUE(Face(scene.envMap.cubeTexture, face, 1024) == first) << "face " << face;
    EXPECT_EQ(FirstGLError(), 0u);

    // Late in the scene the picture fades: at 43 s three quarters of the way to black.
    RunUntil(scene, 43.0f);
    scene.Render();
    const Picture faded = Picture::Read();
    EXPECT_LT(faded.Brightest(0, 0, width, height), 256 / 4 + 2);
}

} // namespace
