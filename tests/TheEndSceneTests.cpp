#include "scenes/TheEndScene.h"

#include "music/MusicStream.h"

#include "support/GLFixture.h"
#include "support/OutputCapture.h"
#include "support/SceneChecks.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
const glm::vec3 start(10.0f, -1.0f, -80.0f);

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A point of the cog model (its hub sits on +Y at height 1) carried into the world by one gear's matrix.
// The expected places are worked out by hand: the cluster turns the cog's +Y first to (-1, 0, 1)/sqrt 2,
// ten times the gear's size away from the cluster's position.
TEST(TheEndSceneGears, TableRowsPlaceSizeAndSpinTheirCogs)
{
    struct Case
    {
        const char* what;
        int gear; // 1-based, as in the table
        float time;
        glm::vec3 local;
        glm::vec3 world;
    };
    const Case cases[] = {
        {"gear 1: no turn, size 2, hub towards the viewer's left",
         1,
         0.0f,
         {0, 1, 0},
         {-4.14214f, -1.0f, -65.8579f}},
        {"gear 10: half a turn about -X, size 4, hub away to the right",
         10,
         0.0f,
         {0, 1, 0},
         {38.2843f, -1.0f, -108.284f}},
        {"gear 15: 90 about -X, then 30 about -Z, size 0.9",
         15,
         0.0f,
         {0, 1, 0},
         {13.1820f, 6.79423f, -76.8180f}},
        {"gear 1 spins + (90 degrees at 45 s)", 1, 45.0f, {1, 1, 0}, {-4.14214f, 19.0f, -65.8579f}},
        {"gear 2 spins - (90 degrees back at 45 s) after 30 about -Z",
         2,
         45.0f,
         {1, 1, 0},
         {7.41181f, -11.0f, -70.3407f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const glm::vec4 p = TheEndScene::GearMatrix(start, c.gear - 1, c.time) * glm::vec4(c.local, 1.0f);
        ExpectNear(glm::vec3(p), c.world, 2e-3f);
    }
    // The cluster moves as a whole: the same gear one unit further right is one unit further right.
    const glm::vec4 moved =
        TheEndScene::GearMatrix(start + glm::vec3(1, 0, 0), 0, 0.0f) * glm::vec4(0, 1, 0, 1);
    ExpectNear(glm::vec3(moved), {-3.14214f, -1.0f, -65.8579f}, 2e-3f);
}

struct Expectation
{
    float time;
    const char* name;
    float TheEndScene::*field;
    float value;
    float tolerance;
};

// The scene's clock at 60 frames a second: no fade before 15 s, then a quarter a second to black; the logos
// come up at their own rates, are held at 1, and after 20 s fall without a floor.
const Expectation timeLine[] = {
    {0.5f, "fadeAmount (opens unfaded)", &TheEndScene::fadeAmount, 0.0f, 0.0f},
    {7.45f, "logoAlpha (not yet)", &TheEndScene::logoAlpha, 0.0f, 0.0f},
    {8.95f, "logo2Alpha (not yet)", &TheEndScene::logo2Alpha, 0.0f, 0.0f},
    {9.5f, "logoAlpha", &TheEndScene::logoAlpha, 0.5f, 0.01f},
    {10.0f, "logo2Alpha", &TheEndScene::logo2Alpha, 0.5f, 0.01f},
    {11.5f, "logo2Alpha (held at 1)", &TheEndScene::logo2Alpha, 1.0f, 0.0f},
    {13.0f, "logoAlpha (held at 1)", &TheEndScene::logoAlpha, 1.0f, 0.0f},
    {15.0f, "fadeAmount", &TheEndScene::fadeAmount, 0.0f, 0.0f},
    {17.0f, "fadeAmount", &TheEndScene::fadeAmount, 0.5f, 0.01f},
    {19.5f, "fadeAmount (held at 1)", &TheEndScene::fadeAmount, 1.0f, 0.0f},
    {20.0f, "logoAlpha (kept through the fade)", &TheEndScene::logoAlpha, 1.0f, 0.0f},
    {21.0f, "logoAlpha", &TheEndScene::logoAlpha, 0.5f, 0.01f},
    {22.0f, "logo2Alpha", &TheEndScene::logo2Alpha, 0.0f, 0.01f},
    {24.0f, "logoAlpha (no floor)", &TheEndScene::logoAlpha, -1.0f, 0.01f},
    {24.0f, "logo2Alpha (no floor)", &TheEndScene::logo2Alpha, -1.0f, 0.01f},
    {24.0f, "pollenTime", &TheEndScene::pollenTime, 24.0f, 0.01f},
};

TEST(TheEndSceneUpdate, FadeAndLogosFollowTheTimeLine)
{
    TheEndScene scene;
    for (const Expectation& e : timeLine)
    {
        RunUntil(scene, e.time);
        SCOPED_TRACE(std::string(e.name) + " at " + std::to_string(e.time) + " s");
        EXPECT_NEAR(scene.*e.field, e.value, e.tolerance);
        EXPECT_EQ(scene.fadeColor, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_EQ(scene.lightPosition, glm::vec3(-5.0f, 5.0f, 5.0f));
    }
}

TEST(TheEndSceneUpdate, CameraRisesAndTiltsUpWhileTheClusterDrifts)
{
    TheEndScene scene;
    RunUntil(scene, 5.0f);
    // The eye climbs at 1 unit a second, the look-at point at 2.4.
    ExpectNear(scene.camera.position, {0.0f, -5.0f, 10.0f}, 0.02f);
    ExpectNear(scene.camera.lookAt, {0.0f, -12.0f, 0.0f}, 0.05f);
    ExpectNear(scene.clusters[0], {15.0f, -1.0f, -85.0f}, 0.01f);
    RunUntil(scene, 12.0f);
    // Both glides stop within sqrt(0.1) of their goals, the eye at about 9.7 s, the look-at at 9.9 s.
    EXPECT_LE(glm::length(scene.camera.position - glm::vec3(0, 0, 10)), 0.3163f);
    EXPECT_GT(glm::length(scene.camera.position - glm::vec3(0, 0, 10)), 0.29f);
    EXPECT_LE(glm::length(scene.camera.lookAt), 0.3163f);
    const glm::mat4 expected = glm::lookAt(scene.camera.position, scene.camera.lookAt, glm::vec3(0, 1, 0));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(scene.camera.view[i][j], expected[i][j], 1e-5f);
    ExpectNear(scene.clusters[0], {22.0f, -1.0f, -92.0f}, 0.02f);
}

class TheEndSceneGL : public GLTest
{
protected:
    // Init at the test window's size; every file of the scene loads and every program links.
    void InitScene(TheEndScene& scene)
    {
        EXPECT_EQ(CaptureStdout([&] { scene.Init(width, height, &music, nullptr); }), "");
    }

    MusicStream music;
};

TEST_F(TheEndSceneGL, ProgramsBuildWithoutAnyReport)
{
    ExpectProgramsBuildSilently({"data/Shaders/EndScene/gears", "data/Shaders/EndScene/flower",
                                 "data/Shaders/EndScene/depthBufferShader"});
}

TEST_F(TheEndSceneGL, PollenIsSetUpAndItsDepthProgramCutsAtSevenTenths)
{
    TheEndScene scene;
    InitScene(scene);
    EXPECT_EQ(scene.pollen.offset, glm::vec3(-25.0f, -5.0f, -55.0f));
    EXPECT_EQ(scene.pollen.particleScale, glm::vec3(0.5f));
    EXPECT_EQ(scene.pollen.spawnRate, 0.1f);
    EXPECT_EQ(scene.pollen.cutThreshold, 0.7f);
    float sent = 0.0f;
    glGetUniformfv(scene.pollen.depthProgram, glGetUniformLocation(scene.pollen.depthProgram, "cutThreshold"),
                   &sent);
    EXPECT_EQ(sent, 0.7f);
    EXPECT_EQ(FirstGLError(), 0u);
}

// The rand() the emitter takes each frame comes before the draws of a birth in the same update, and the
// newborn starts from the emitter position of that frame.
TEST_F(TheEndSceneGL, EmitterDrawsBeforeThePollensOwnBirthDraws)
{
    TheEndScene scene;
    InitScene(scene);
    RunUntil(scene, 2.0f);
    const unsigned seed = 1234;
    std::srand(seed);
    std::vector<int> r;
    for (int i = 0; i < 5; ++i)
        r.push_back(std::rand());
    std::srand(seed);

    // The next update's accumulator passes 1: exactly one birth.
    scene.pollen.spawnAccumulator = 0.95f;
    const size_t before = scene.pollen.particles.size();
    scene.Update(frame);
    ASSERT_EQ(scene.pollen.particles.size(), before + 1);

    const float y = 15.0f * static_cast<float>(r[0] % 100 - 50) / 50.0f;
    ExpectNear(scene.pollen.emitterPosition, {scene.pollenTime - 8.0f, y, std::sin(scene.time / 10.0f)},
               1e-5f);
    // The list is sorted after the births; the newborn is the one a single frame's drift left of the
    // emitter (older ones are at least two frames' worth away, as the emitter moves right as fast).
    const auto newest =
        std::find_if(scene.pollen.particles.begin(), scene.pollen.particles.end(),
                     [&](const Particle& p)
                     { return std::fabs(p.position.x - (scene.pollen.emitterPosition.x - frame)) < 1e-4f; });
    ASSERT_NE(newest, scene.pollen.particles.end());
    const float b = static_cast<float>(r[2] % 100) / 100.0f + 0.5f; // r[1] is discarded
    EXPECT_NEAR(newest->color.b, b, 1e-6f);
    EXPECT_NEAR(newest->life, 5.0f + 10.0f * static_cast<float>(r[3] % 100) / 100.0f - frame, 1e-5f);
    EXPECT_NEAR(newest->velocity.y, static_cast<float>(r[4] % 100 - 50) / 50.0f, 1e-6f);
    EXPECT_NEAR(newest->position.y, y + newest->velocity.y * frame, 1e-5f);
}

GLint InternalFormatOf(unsigned int texture)
{
    return QuillonGL::Testing::TextureLevelParameter(GL_TEXTURE_2D, texture, GL_TEXTURE_2D,
                                                     GL_TEXTURE_INTERNAL_FORMAT);
}

TEST_F(TheEndSceneGL, NarrowerStartUpViewUntilAResizeThenBothCamerasAtFortyFive)
{
    TheEndScene scene;
    InitScene(scene);
    EXPECT_EQ(scene.nearPlane, 2.0f);
    EXPECT_EQ(scene.farPlane, 1000.0f);
    // The field-of-view arguments are taken as radians: tan(22.4) = 0.4332659, tan(22.5) = 0.5578517.
    EXPECT_NEAR(scene.camera.projection[1][1], 2.3080516f, 1e-4f);
    EXPECT_NEAR(scene.overlayCamera.projection[1][1], 1.7925910f, 1e-4f);
    EXPECT_NEAR(scene.camera.projection[1][1] / scene.camera.projection[0][0], 320.0f / 180.0f, 1e-4f);
    EXPECT_EQ(scene.camera.position, glm::vec3(0.0f, -10.0f, 10.0f));
    EXPECT_EQ(scene.camera.lookAt, glm::vec3(0.0f, -24.0f, 0.0f));
    EXPECT_EQ(InternalFormatOf(scene.depthTarget.colorTexture), GL_RG16F);
    EXPECT_EQ(InternalFormatOf(scene.sceneTarget.colorTexture), GL_RGB16);

    scene.camera.position = glm::vec3(1.0f, 2.0f, 3.0f);
    scene.OnResize(200, 100);
    for (const Camera* camera : {&scene.camera, &scene.overlayCamera})
    {
        EXPECT_NEAR(camera->projection[1][1], 1.7925910f, 1e-4f);
        EXPECT_NEAR(camera->projection[1][1] / camera->projection[0][0], 2.0f, 1e-4f);
    }
    // The view is rebuilt from where the camera is, without moving it.
    EXPECT_EQ(scene.camera.position, glm::vec3(1.0f, 2.0f, 3.0f));
    const glm::vec4 eye = scene.camera.view * glm::vec4(1.0f, 2.0f, 3.0f, 1.0f);
    ExpectNear(glm::vec3(eye), glm::vec3(0.0f), 1e-5f);
    for (const Framebuffer* target : {&scene.depthTarget, &scene.sceneTarget, &scene.dof.target})
    {
        EXPECT_EQ(target->width, 200);
        EXPECT_EQ(target->height, 100);
    }
    EXPECT_EQ(InternalFormatOf(scene.depthTarget.colorTexture), GL_RG16F);
    EXPECT_EQ(InternalFormatOf(scene.sceneTarget.colorTexture), GL_RGB16);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);
    scene.OnResize(width, height);
    EXPECT_EQ(FirstGLError(), 0u);
}

Picture Draw(TheEndScene& scene)
{
    scene.Render();
    return Picture::Read();
}

// Near-white: the logos' lettering; the backdrop and the cogs never get there.
bool White(int r, int g, int b)
{
    return std::min({r, g, b}) > 200;
}

// Red clearly above blue: brass and blossoms, never the violet backdrop.
bool Warm(int r, int, int b)
{
    return r > b + 30;
}

constexpr int w = GLTest::width, h = GLTest::height;

// The overlay camera holds the backdrop and the logos still whatever the frame rate: a long frame must not
// carry its look-at point onto its eye, which would leave it without a view.
TEST_F(TheEndSceneGL, OverlayViewStaysStraightAheadAtCoarseFrameRates)
{
    for (float step : {frame, 0.5f, 1.0f})
    {
        SCOPED_TRACE("frames of " + std::to_string(step) + " s");
        TheEndScene scene;
        InitScene(scene);
        RunUntil(scene, 4.0f, step);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ(scene.overlayCamera.view[i][j], i == j ? 1.0f : 0.0f);
        EXPECT_GT(Draw(scene).Brightest(0, 0, w, h), 40) << "the backdrop shows";
    }
    EXPECT_EQ(FirstGLError(), 0u);
}

TEST_F(TheEndSceneGL, FramesShowBackdropThenCogsAndLogosThenOnlyLogosThenBlack)
{
    TheEndScene scene;
    InitScene(scene);

    RunUntil(scene, 0.5f);
    const Picture opening = Draw(scene);
    EXPECT_GT(opening.Brightest(0, 0, w, h), 40) << "the backdrop shows at once, unfaded";
    EXPECT_EQ(opening.Count(0, 0, w, h, Warm), 0) << "the camera still looks down, below the cluster";
    EXPECT_EQ(opening.Count(0, 0, w, h, White), 0) << "no logo yet";

    RunUntil(scene, 12.0f);
    const Picture cluster = Draw(scene);
    // The cluster sits right of the middle; the logos stand in the lower right.
    EXPECT_GT(cluster.Count(w / 2, h / 4, w, 3 * h / 4, Warm), 200) << "brass cogs and blossoms";
    EXPECT_GT(cluster.Count(w / 2, 0, w, h / 4, White), 30) << "the white lettering of the logos";
    EXPECT_EQ(cluster.Count(0, h / 4, w / 2, h, White), 0) << "only in the lower right";
    // The depth picture holds the cogs on the right, within the depth of field's sharp zone (80 to 133 units
    // from the camera; the far rim of the big cog just past it, a few per cent soft at most), and the pollen
    // on the left in front of them.
    glBindFramebuffer(GL_FRAMEBUFFER, scene.depthTarget.fbo);
    std::vector<float> depth(size_t(w) * h * 2);
    glReadPixels(0, 0, w, h, GL_RG, GL_FLOAT, depth.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int cogs = 0, pollen = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = (size_t(y) * w + x) * 2;
            if (depth[i + 1] != 1.0f)
                continue;
            if (x >= w / 2)
            {
                ++cogs;
                EXPECT_GE(depth[i], 78.0f);
                EXPECT_LE(depth[i], 145.0f);
            }
            else
            {
                ++pollen;
                EXPECT_NEAR(depth[i], 66.0f, 4.0f);
            }
        }
    EXPECT_GT(cogs, 200);
    EXPECT_GT(pollen, 0);

    RunUntil(scene, 19.5f);
    const Picture faded = Draw(scene);
    EXPECT_EQ(faded.Brightest(0, 0, w / 2, h), 0) << "the picture has faded to black";
    EXPECT_EQ(faded.Brightest(0, h / 2, w, h), 0);
    EXPECT_GT(faded.Count(w / 2, 0, w, h / 4, White), 30) << "the logos stay";

    RunUntil(scene, 23.9f);
    EXPECT_EQ(Draw(scene).Brightest(0, 0, w, h), 0) << "the logos are gone at the end";
    EXPECT_EQ(FirstGLError(), 0u);
}

// Logo alphas as the ui program receives them: 1 or above is fully there, 0 and below nothing at all.
TEST_F(TheEndSceneGL, LogoAlphaZeroOrBelowShowsNothing)
{
    TheEndScene scene;
    InitScene(scene);
    RunUntil(scene, 19.5f); // fully faded: only the logos can light a pixel
    struct Case
    {
        float logo;
        float logo2;
        bool shows;
    };
    for (Case c : {Case{1.0f, 1.0f, true}, Case{1.0f, -0.5f, true}, Case{-0.5f, 1.0f, true},
                   Case{0.0f, 0.0f, false}, Case{-0.5f, -0.5f, false}, Case{-1.0f, -1.0f, false}})
    {
        SCOPED_TRACE("alphas " + std::to_string(c.logo) + ", " + std::to_string(c.logo2));
        scene.logoAlpha = c.logo;
        scene.logo2Alpha = c.logo2;
        const int brightest = Draw(scene).Brightest(0, 0, w, h);
        if (c.shows)
            EXPECT_GT(brightest, 150);
        else
            EXPECT_EQ(brightest, 0);
    }
    EXPECT_EQ(FirstGLError(), 0u);
}

} // namespace
