// What the running show must survive: frame clocks a real machine can produce (a stalled frame, a
// frame after a long hitch) and a window that is resized over and over.
#include "demo/CapturedFrame.h"
#include "demo/DemoOne.h"
#include "demo/ShowRenderer.h"
#include "particles/CPUParticleSystem.h"
#include "platform/AudioOutput.h"
#include "scenes/BallerinaScene.h"
#include "scenes/FallingScene.h"
#include "scenes/IntroScene.h"
#include "scenes/OpeningScene.h"
#include "scenes/TheClimbScene.h"
#include "scenes/TheEndScene.h"
#include "scenes/TubeScene.h"
#include "support/GLFixture.h"
#include "support/GLObjects.h"
#include "support/OutputCapture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace QuillonGL
{
namespace
{

// Collects the first non-finite value of a scene's state, by name.
struct FiniteState
{
    std::string firstBad;

    void Check(const std::string& name, const float* values, size_t count)
    {
        for (size_t i = 0; i < count && firstBad.empty(); ++i)
            if (!std::isfinite(values[i]))
                firstBad = name + "[" + std::to_string(i) + "] = " + std::to_string(values[i]);
    }
    void operator()(const std::string& name, float value) { Check(name, &value, 1); }
    void operator()(const std::string& name, const glm::vec3& v) { Check(name, &v.x, 3); }
    void operator()(const std::string& name, const glm::vec4& v) { Check(name, &v.x, 4); }
    void operator()(const std::string& name, const glm::mat4& m) { Check(name, &m[0][0], 16); }
    void operator()(const std::string& name, const std::vector<glm::vec3>& list)
    {
        for (size_t i = 0; i < list.size(); ++i)
            (*this)(name + "#" + std::to_string(i), list[i]);
    }
    void operator()(const std::string& name, const std::vector<float>& list)
    {
        Check(name, list.data(), list.size());
    }
    void operator()(const std::string& name, const Camera& camera)
    {
        (*this)(name + ".view", camera.view);
        (*this)(name + ".position", camera.position);
        (*this)(name + ".lookAt", camera.lookAt);
    }
    void operator()(const std::string& name, const CPUParticleSystem& system)
    {
        (*this)(name + ".spawnAccumulator", system.spawnAccumulator);
        (*this)(name + ".emitterPosition", system.emitterPosition);
        // A particle is fifteen packed floats.
        for (size_t i = 0; i < system.particles.size(); ++i)
            Check(name + "#" + std::to_string(i), &system.particles[i].position.x, 15);
    }
};

#define STATE(check, scene, member) check(#member, (scene).member)

// The state every scene integrates over frame deltas, scene by scene in time-line order.
void CheckScenes(const DemoOne& demo, int scene, FiniteState& c)
{
    switch (scene)
    {
    case 0:
    {
        const IntroScene& s = *demo.introScene;
        STATE(c, s, noisePhase), STATE(c, s, noiseAmount), STATE(c, s, titleTilt), STATE(c, s, groupGrowth);
        STATE(c, s, sphereScale), STATE(c, s, flashAmount), STATE(c, s, ringDepth), STATE(c, s, ringRise);
        STATE(c, s, logoGlow), STATE(c, s, logoSpin), STATE(c, s, circleGrowth), STATE(c, s, circleAlpha);
        c.Check("barHeights", s.barHeights, 17);
        STATE(c, s, barsAlpha), STATE(c, s, fadeIn), STATE(c, s, camera), STATE(c, s, lightPosition);
        STATE(c, s, flashTint), STATE(c, s, sphereOffsetY);
        break;
    }
    case 1:
    {
        const FallingScene& s = *demo.fallingScene;
        STATE(c, s, spectrumSum), STATE(c, s, sphereScale), STATE(c, s, bassLevel),
            STATE(c, s, ringWrapHeight);
        STATE(c, s, ringRiseSpeed), STATE(c, s, sphereSink), STATE(c, s, tunnelRise), STATE(c, s, fadeAmount);
        c.Check("beamAlpha", s.beamAlpha, 7);
        STATE(c, s, beatPhase), STATE(c, s, beatCount), STATE(c, s, beatFlash), STATE(c, s, camera);
        STATE(c, s, overlayCamera), STATE(c, s, lightPosition), STATE(c, s, sphereFlashBase),
            STATE(c, s, rings);
        STATE(c, s, particles), STATE(c, s, sphereOffsetY);
        break;
    }
    case 2:
    {
        const TubeScene& s = *demo.tubeScene;
        STATE(c, s, fade), STATE(c, s, pulseA), STATE(c, s, pulseB), STATE(c, s, pulseHeadA);
        STATE(c, s, pulseHeadB), STATE(c, s, camera), STATE(c, s, lightPosition), STATE(c, s, particles);
        break;
    }
    case 3:
    {
        const OpeningScene& s = *demo.openingScene;
        STATE(c, s, shardScale), STATE(c, s, glow), STATE(c, s, ringWrapHeight), STATE(c, s, ringFallSpeed);
        STATE(c, s, fadeAmount), STATE(c, s, threshold), STATE(c, s, tubeHeadParam),
            STATE(c, s, tubeProgress);
        STATE(c, s, impactFlash), STATE(c, s, shockwave), STATE(c, s, shardSpread), STATE(c, s, camera);
        STATE(c, s, tubeHead), STATE(c, s, tubeHeadPrev), STATE(c, s, lightPosition);
        STATE(c, s, sphereFlashBase), STATE(c, s, floorFlashColor), STATE(c, s, rings),
            STATE(c, s, particles);
        STATE(c, s, shards), STATE(c, s, sphereDrop);
        break;
    }
    case 4:
    {
        const TheClimbScene& s = *demo.climbScene;
        STATE(c, s, climbHeight), STATE(c, s, ringWrapHeight), STATE(c, s, ringFallSpeed),
            STATE(c, s, beatsSeen);
        STATE(c, s, spawnFactor), STATE(c, s, camera), STATE(c, s, lightPosition), STATE(c, s, rings);
        STATE(c, s, branches), STATE(c, s, branchScales), STATE(c, s, fadeColor), STATE(c, s, fadeAmount);
        STATE(c, s, spawnTimer);
        break;
    }
    case 5:
    {
        const BallerinaScene& s = *demo.ballerinaScene;
        STATE(c, s, camera), STATE(c, s, overlayCamera), STATE(c, s, lightPosition), STATE(c, s, grow);
        STATE(c, s, fadeToWhite), STATE(c, s, pwr), STATE(c, s, rise), STATE(c, s, creditsAlpha);
        STATE(c, s, colorify);
        break;
    }
    default:
    {
        const TheEndScene& s = *demo.endScene;
        STATE(c, s, pollenTime), STATE(c, s, logo2Alpha), STATE(c, s, logoAlpha), STATE(c, s, camera);
        STATE(c, s, overlayCamera), STATE(c, s, lightPosition), STATE(c, s, clusters), STATE(c, s, fadeColor);
        STATE(c, s, pollen), STATE(c, s, fadeAmount);
        break;
    }
    }
    const Scene* scenes[7] = {demo.introScene, demo.fallingScene,   demo.tubeScene, demo.openingScene,
                              demo.climbScene, demo.ballerinaScene, demo.endScene};
    STATE(c, *scenes[scene], time), STATE(c, *scenes[scene], deltaTime);
}

// The first float texture (of the 2D ones the context holds) with a NaN or infinity in it, or "".
std::string NonFiniteTexture()
{
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    std::string found;
    for (GLuint name = 1; name < 4096 && found.empty(); ++name)
    {
        if (!glIsTexture(name))
            continue;
        glBindTexture(GL_TEXTURE_2D, name);
        if (glGetError() != GL_NO_ERROR)
            continue; // another kind of texture (a cube map, a multisampled one)
        GLint format = 0, width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        const bool isFloat = format == GL_R16F || format == GL_RG16F || format == GL_RGB16F ||
                             format == GL_RGBA16F || format == GL_R32F || format == GL_RG32F ||
                             format == GL_RGB32F || format == GL_RGBA32F;
        if (!isFloat || width == 0 || height == 0)
            continue;
        std::vector<float> texels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, texels.data());
        for (size_t i = 0; i < texels.size(); ++i)
            if (!std::isfinite(texels[i]))
            {
                found = "texture " + std::to_string(name) + " texel " + std::to_string(i / 4) + " = " +
                        std::to_string(texels[i]);
                break;
            }
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    while (glGetError() != GL_NO_ERROR)
    {
    }
    return found;
}

const char* const sceneNames[7] = {"Intro", "Falling", "Tube", "Opening", "Climb", "Ballerina", "End"};

int SceneAt(const DemoOne& demo, double time)
{
    int scene = 0;
    while (scene < 6 && time >= static_cast<double>(demo.sceneEndTimes[scene]))
        ++scene;
    return scene;
}

TEST(OddClockTest, EverySceneKeepsItsStateAndPictureFiniteUnderStalledAndHitchingFrames)
{
    ShowRenderer show(60.0);
    std::string error;
    ASSERT_TRUE(show.Open(64, 36, error)) << error;
    DemoOne& demo = *show.demo;
    for (int warmup = 0; warmup < 10; ++warmup)
        demo.Update(0.0);

    // A stalled frame, the usual rate, a slow machine and a two-second hitch, over and over through
    // the whole time line.
    const double deltas[4] = {0.0, 1.0 / 60.0, 0.25, 2.0};
    double time = 0.0;
    int renderedIn[7] = {};
    for (int step = 0; time < static_cast<double>(demo.sceneEndTimes[6]); ++step)
    {
        time += deltas[step % 4];
        AudioSetOfflineTime(time);
        demo.Update(time);
        const int scene = SceneAt(demo, time);
        FiniteState state;
        CheckScenes(demo, scene, state);
        ASSERT_EQ(state.firstBad, "")
            << sceneNames[scene] << " at " << time << " s after a " << deltas[step % 4] << " s frame";
        // Drawn three times in each window, past 30%, 60% and 90% of it.
        const double start = scene == 0 ? 0.0 : static_cast<double>(demo.sceneEndTimes[scene - 1]);
        const double share = (time - start) / (static_cast<double>(demo.sceneEndTimes[scene]) - start);
        if (renderedIn[scene] < 3 && share >= 0.3 * (renderedIn[scene] + 1))
        {
            demo.Render(time);
            ++renderedIn[scene];
            ASSERT_EQ(NonFiniteTexture(), "") << sceneNames[scene] << " drawn at " << time << " s";
        }
    }
    for (int scene = 0; scene < 7; ++scene)
        EXPECT_EQ(renderedIn[scene], 3) << sceneNames[scene] << " was drawn in its window";
}

using Testing::ExpectNoGrowth;
using Testing::LiveObjects;

TEST(ResizeStormTest, AThousandResizesAcrossTheShowLeakNothingAndTheNextFrameRenders)
{
    constexpr double fps = 4.0;
    constexpr int width = 64, height = 36;
    ShowRenderer show(fps);
    std::string error;
    ASSERT_TRUE(show.Open(width, height, error)) << error;
    DemoOne& demo = *show.demo;

    // A minimised window, a single pixel, lines one pixel thin, odd sizes, and now and then a window
    // larger than the 1920x1080 screen once in each scene.
    const int sizes[][2] = {{0, 0}, {1, 1}, {0, 1}, {1, 0}, {3, 200}, {200, 3}, {97, 55}, {width, height}};
    const int sizeCount = static_cast<int>(std::size(sizes));
    int resizes = 0;
    double start = 0.0;
    for (int scene = 0; scene < 7; ++scene)
    {
        const double end = static_cast<double>(demo.sceneEndTimes[scene]);
        show.AdvanceTo(static_cast<long long>(std::floor((start + 0.5 * (end - start)) * fps)));
        start = end;
        // One frame first, so whatever a scene makes on its first draw is made before the count; and the
        // picture compared is the second, since a scene's first frame after a jump may still see GL state the
        // previous scene left (the intro's bars blend as its own title pass left blending a frame earlier).
        CapturedFrame before;
        show.Render(before);
        show.Render(before);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << sceneNames[scene];
        const LiveObjects live = LiveObjects::Count();

        const int quota = scene < 6 ? 143 : 1000 - resizes;
        const std::string said = Testing::CaptureStdout(
            [&]
            {
                for (int i = 0; i < quota; ++i, ++resizes)
                {
                    if (i == quota / 2)
                        demo.OnResize(2560, 1600);
                    else
                        demo.OnResize(sizes[resizes % sizeCount][0], sizes[resizes % sizeCount][1]);
                }
            });
        EXPECT_EQ(said, "") << "resizing in " << sceneNames[scene];
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "resizing in " << sceneNames[scene];

        demo.OnResize(width, height);
        ExpectNoGrowth(live, LiveObjects::Count(), std::string("in ") + sceneNames[scene]);
        CapturedFrame after;
        show.Render(after);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << sceneNames[scene] << "'s next frame";
        // The same moment drawn again at the same size: the storm left the picture as it was.
        int largestChange = 0;
        for (size_t i = 0; i < before.rgb.size() && i < after.rgb.size(); ++i)
            largestChange = std::max(largestChange, std::abs(before.rgb[i] - after.rgb[i]));
        ASSERT_EQ(after.rgb.size(), before.rgb.size());
        EXPECT_LE(largestChange, 8) << sceneNames[scene] << "'s picture after the storm";
        EXPECT_GT(*std::max_element(after.rgb.begin(), after.rgb.end()), 60) << sceneNames[scene];
    }
    EXPECT_EQ(resizes, 1000);
}

// The show's scenes draw into one set of full-screen targets: the same target serves every scene that asks
// for one of its size and formats, while the cube maps a scene fills stay its own. A resize reaches the
// shared target through every scene that holds it.
TEST(TargetPoolTest, ScenesShareTheirScreenTargetsAndKeepTheirOwnCubeMapsThroughAResize)
{
    ShowRenderer show(60.0);
    std::string error;
    ASSERT_TRUE(show.Open(160, 90, error)) << error;
    DemoOne& demo = *show.demo;

    // Each scene's first picture target and its final pass's target.
    const Framebuffer* pictures[] = {&demo.fallingScene->sceneTarget,   &demo.tubeScene->colorTarget,
                                     &demo.openingScene->sceneTarget,   &demo.climbScene->sceneTarget,
                                     &demo.ballerinaScene->colorTarget, &demo.endScene->sceneTarget};
    for (const Framebuffer* picture : pictures)
        EXPECT_EQ(picture->fbo, pictures[0]->fbo);
    EXPECT_EQ(demo.climbScene->depthTarget.colorTexture, demo.ballerinaScene->backFaceTarget.colorTexture);
    EXPECT_EQ(demo.endScene->depthTarget.colorTexture, demo.climbScene->depthTarget.colorTexture);
    EXPECT_EQ(demo.fallingScene->vignette.target.fbo, demo.openingScene->vignette.target.fbo);
    EXPECT_EQ(demo.climbScene->dof.target.fbo, demo.endScene->dof.target.fbo);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(demo.climbScene->blur.pingpong[i].fbo, demo.ballerinaScene->blur.pingpong[i].fbo);
        EXPECT_EQ(demo.endScene->blur.pingpong[i].colorTexture,
                  demo.climbScene->blur.pingpong[i].colorTexture);
    }
    EXPECT_NE(demo.climbScene->blur.pingpong[0].fbo, demo.climbScene->blur.pingpong[1].fbo);
    // Within a scene every target is a different one.
    EXPECT_NE(demo.fallingScene->bloom.target.fbo, demo.fallingScene->sceneTarget.fbo);
    EXPECT_NE(demo.fallingScene->vignette.target.fbo, demo.fallingScene->bloom.target.fbo);
    EXPECT_NE(demo.ballerinaScene->depthTarget.fbo, demo.ballerinaScene->frontFaceTarget.fbo);
    EXPECT_NE(demo.ballerinaScene->backFaceTarget.fbo, demo.ballerinaScene->frontFaceTarget.fbo);
    EXPECT_NE(demo.fallingScene->envMap.fbo, demo.ballerinaScene->reflectionTarget.fbo);
    EXPECT_NE(demo.fallingScene->envMap.cubeTexture, demo.ballerinaScene->reflectionTarget.cubeTexture);
    // The sky box they only read is loaded once for all of them.
    EXPECT_NE(demo.skybox, 0u);
    for (const unsigned int skybox :
         {demo.introScene->skybox, demo.fallingScene->skybox, demo.openingScene->skybox})
        EXPECT_EQ(skybox, demo.skybox);

    demo.OnResize(200, 100);
    for (const Framebuffer* picture : pictures)
        EXPECT_EQ(picture->width * 1000 + picture->height, 200100);
    EXPECT_EQ(Testing::TextureLevelParameter(GL_TEXTURE_2D, pictures[0]->colorTexture, GL_TEXTURE_2D,
                                             GL_TEXTURE_WIDTH),
              200);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A show that runs for minutes must not creep. Every GL object is made while loading, so drawing scene
// after scene, with every frame between updated, makes none. (The heap is no measure here: the software
// driver's own working memory comes and goes with what each frame draws.)
TEST(MemoryTest, DrawingTheWholeShowMakesNoGLObjects)
{
    constexpr double fps = 60.0;
    ShowRenderer show(fps);
    std::string error;
    ASSERT_TRUE(show.Open(160, 90, error)) << error;
    DemoOne& demo = *show.demo;

    LiveObjects previous = LiveObjects::Count();
    double start = 0.0;
    for (int scene = 0; scene < 7; ++scene)
    {
        const double end = static_cast<double>(demo.sceneEndTimes[scene]);
        for (double share : {0.2, 0.5, 0.8})
        {
            show.AdvanceTo(static_cast<long long>(std::floor((start + share * (end - start)) * fps)));
            CapturedFrame frame;
            show.Render(frame);
        }
        // The window's last frame.
        show.AdvanceTo(static_cast<long long>(std::ceil(end * fps)) - 1);
        start = end;

        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << sceneNames[scene];
        const LiveObjects live = LiveObjects::Count();
        ExpectNoGrowth(previous, live, std::string("by the end of ") + sceneNames[scene] + "'s window");
        previous = live;
    }
}

} // namespace
} // namespace QuillonGL
