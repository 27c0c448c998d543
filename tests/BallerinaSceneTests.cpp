/*
 * Tests for BallerinaScene. Most tests step a scene with RunUntil, one 60 Hz frame at a time, and
 * then check its animated fields, model matrices and cameras. No GL files are loaded in those
 * tests, so the fields Init would set are set by hand. The reflection test checks each cube face's
 * view against a hand-written GL cube-map lookup. The GL tests call Init and then check resizing
 * and rendered pixels. GlassComposite drives the glass post-process shader directly, over face
 * targets it fills itself. Every fixture comes from GLTest, which supplies the context and the
 * shared width and height.
 */
#include "scenes/BallerinaScene.h"

#include "core/Framebuffer.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "core/TextureUnits.h"
#include "core/Uniforms.h"
#include "music/MusicStream.h"

#include "support/GLFixture.h"
#include "support/OutputCapture.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace QuillonGL;
using QuillonGL::Testing::CaptureStdout;
using QuillonGL::Testing::FirstGLError;
using QuillonGL::Testing::GLTest;
using QuillonGL::Testing::ReadPixels;
using QuillonGL::Testing::TextureLevelParameter;

namespace
{

// One step at 60 frames a second; every checkpoint time is reached in whole frames of this size.
constexpr float frame = 1.0f / 60.0f;

// Only steps forward and never rewinds, so callers must ask for times in ascending order; asking
// for a time already passed updates nothing.
void RunUntil(BallerinaScene& scene, float until)
{
    // The half-frame slack absorbs float drift in the summed time. For 0.25 s it stops after 15
    // updates, even if time has summed to 0.2499999 rather than 0.25, instead of running a 16th.
    while (scene.time + 0.5f * frame < until)
        scene.Update(frame);
}

// Update sets GL state, so even the time line runs with a context current.
class BallerinaSceneTest : public GLTest
{
};

// One expected value on the time line; the member pointer lets one table check any float field of
// the scene.
struct Checkpoint
{
    float time;
    const char* name;
    // Read as scene.*field, so the same loop checks grow, pwr, creditsAlpha and the rest.
    float BallerinaScene::*field;
    float expected;
    // A tolerance of 0 makes EXPECT_NEAR demand the exact value, for fields that are held or
    // clamped.
    float tolerance;
};

// The scene's time line at 60 frames a second.
const Checkpoint timeLine[] = {
    {0.25f, "grow", &BallerinaScene::grow, 0.5f, 1e-4f},
    {0.25f, "fadeToWhite", &BallerinaScene::fadeToWhite, 0.875f, 1e-4f},
    {0.25f, "pwr", &BallerinaScene::pwr, 570.0f, 0.01f},
    {0.25f, "colorify", &BallerinaScene::colorify, 0.0f, 0.0f},
    {0.25f, "rise", &BallerinaScene::rise, 0.0125f, 1e-5f},
    {1.0f, "grow (held at 1)", &BallerinaScene::grow, 1.0f, 0.0f},
    {2.0f, "fadeToWhite (out of white)", &BallerinaScene::fadeToWhite, 0.0f, 1e-5f},
    {3.5f, "colorify", &BallerinaScene::colorify, 0.5f, 0.005f},
    {4.5f, "pwr", &BallerinaScene::pwr, 60.0f, 0.05f},
    {4.5f, "creditsAlpha (not yet)", &BallerinaScene::creditsAlpha, 0.0f, 0.0f},
    {6.0f, "creditsAlpha", &BallerinaScene::creditsAlpha, 0.5f, 0.01f},
    {6.0f, "colorify (reaches 1)", &BallerinaScene::colorify, 1.0f, 1e-5f},
    {8.0f, "creditsAlpha", &BallerinaScene::creditsAlpha, 1.0f, 0.0f},
    {8.0f, "colorify", &BallerinaScene::colorify, 1.0f, 0.0f},
    {8.0f, "fadeToWhite", &BallerinaScene::fadeToWhite, 0.0f, 0.0f},
    {8.0f, "pwr (held at 35)", &BallerinaScene::pwr, 35.0f, 0.0f},
    {10.5f, "creditsAlpha (holds)", &BallerinaScene::creditsAlpha, 1.0f, 0.0f},
    {12.4f, "creditsAlpha (holds)", &BallerinaScene::creditsAlpha, 1.0f, 0.0f},
    {13.5f, "creditsAlpha (fading out)", &BallerinaScene::creditsAlpha, 0.5f, 0.01f},
    {15.0f, "creditsAlpha (gone)", &BallerinaScene::creditsAlpha, 0.0f, 0.0f},
    {15.0f, "rise", &BallerinaScene::rise, 0.75f, 1e-3f},
};

TEST_F(BallerinaSceneTest, TimeLineFromWhiteThroughTheCreditsToTheEnd)
{
    BallerinaScene scene;
    scene.width = width;
    scene.height = height;
    // Init is not called here, so the starting white it would leave is set by hand.
    scene.fadeToWhite = 1.0f; // as Init leaves it
    for (const Checkpoint& c : timeLine)
    {
        // All checkpoints share one scene, so time accumulates; entries with the same time cause
        // no extra update.
        RunUntil(scene, c.time);
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.time) + " s");
        EXPECT_NEAR(scene.*c.field, c.expected, c.tolerance);
        // The range the scene was built with gives way to 1..100 from the first update on.
        EXPECT_EQ(scene.nearPlane, 1.0f);
        // Checked at every checkpoint: from the first update on, the near and far planes stay at 1
        // and 100.
        EXPECT_EQ(scene.farPlane, 100.0f);
        glm::mat4 expected(1.0f);
        // Both cameras must carry exactly the projection Scene::Perspective builds for the
        // fixture's size and this range.
        Scene::Perspective(width, height, 1.0f, 100.0f, expected);
        EXPECT_EQ(scene.camera.projection, expected);
        EXPECT_EQ(scene.overlayCamera.projection, expected);
        // Checkpoints at 10.5 s expect false and those at 12.4 s and later expect true, which
        // places the switch between them.
        EXPECT_EQ(scene.lookUp, c.time > 12.0f);
    }
}

TEST_F(BallerinaSceneTest, FiguresGrowFromNothingAndTheGlassOneRises)
{
    BallerinaScene scene;
    RunUntil(scene, 0.25f);
    // The model matrices' scale is the length of a transformed axis.
    EXPECT_NEAR(glm::length(glm::vec3(scene.GlassModel()[0])), 1.1f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec3(scene.CherryModel()[0])), 2.5f, 1e-4f);

    RunUntil(scene, 10.0f);
    // Scale, then turn, then rise in the figure's own frame: the origin ends up 2.2 * rise high, on the axis.
    const glm::vec4 origin = scene.GlassModel() * glm::vec4(0, 0, 0, 1);
    // By 10 s rise is 0.5; since the rise happens in the scaled frame, the origin goes up 2.2 ×
    // 0.5 = 1.1.
    EXPECT_NEAR(origin.y, 2.2f * 0.5f, 1e-3f);
    EXPECT_NEAR(origin.x, 0.0f, 1e-5f);
    // Both dancers turn at -0.2 rad/s about the vertical.
    for (const glm::mat4& m : {scene.GlassModel(), scene.CherryModel()})
    {
        const glm::vec3 x = glm::normalize(glm::vec3(m[0]));
        // A turn by θ about y sends the x axis to (cos θ, 0, −sin θ), so this atan2 returns θ. At
        // 10 s that is −0.2 × 10 = −2 rad, which is inside atan2's range and needs no wrapping.
        EXPECT_NEAR(std::atan2(-x.z, x.x), -2.0f, 1e-3f);
    }
    // The reflected cherry dancer stands 6 below at full size, turned by -t and 22 degrees more.
    const glm::mat4 reflected = scene.ReflectedCherryModel();
    EXPECT_NEAR(reflected[3].y, -6.0f, 1e-6f);
    EXPECT_NEAR(glm::length(glm::vec3(reflected[0])), 5.0f, 1e-4f);
    const glm::vec3 rx = glm::normalize(glm::vec3(reflected[0]));
    // The expected angle is −10 rad for −t plus −0.3839724 rad for −22°. That sum lies outside
    // atan2's range, so the difference is wrapped by 2π before it is compared with 0.
    EXPECT_NEAR(std::remainder(std::atan2(-rx.z, rx.x) - (-10.0f - 0.3839724f), 2.0f * 3.14159265f), 0.0f,
                1e-3f);
}

TEST_F(BallerinaSceneTest, CameraGlidesToItsGoalsThenLiftsAndLooksUp)
{
    BallerinaScene scene;
    // The start pose Init would give, set by hand because Init is not called.
    scene.camera = Camera(glm::vec3(0.0f, 4.0f, 10.0f));
    scene.camera.lookAt = glm::vec3(0.0f, 3.0f, 0.0f);
    RunUntil(scene, 1.0f);
    EXPECT_EQ(scene.camera.targetPosition, glm::vec3(7.0f, 5.0f, 7.0f));
    EXPECT_EQ(scene.camera.targetLookAt, glm::vec3(4.0f, 5.0f, 0.0f));
    // After one second the eye has moved about 1 unit from its start and the look-at point about 2
    // units.
    EXPECT_NEAR(glm::distance(scene.camera.position, glm::vec3(0.0f, 4.0f, 10.0f)), 1.0f, 0.01f);
    EXPECT_NEAR(glm::distance(scene.camera.lookAt, glm::vec3(0.0f, 3.0f, 0.0f)), 2.0f, 0.01f);
    // The light is where the eye was one frame before.
    const glm::vec3 before = scene.camera.position;
    scene.Update(frame);
    // The light equals the eye from before this update, so Update must copy the position before it
    // moves the camera.
    EXPECT_EQ(scene.lightPosition, before);

    RunUntil(scene, 12.5f);
    EXPECT_TRUE(scene.lookUp);
    EXPECT_EQ(scene.camera.targetPosition, glm::vec3(4.0f, 10.0f, 4.0f));
    EXPECT_EQ(scene.camera.targetLookAt, glm::vec3(0.0f, 25.0f, 0.0f));
    RunUntil(scene, 16.5f);
    // By 16.5 s the look-at point has climbed well toward its goal height of 25.
    EXPECT_GT(scene.camera.lookAt.y, 10.0f) << "looking up at the end";
}

TEST_F(BallerinaSceneTest, ZeroDeltaChangesNoAnimationValueButRebuildsBothViews)
{
    BallerinaScene scene;
    scene.camera = Camera(glm::vec3(0.0f, 4.0f, 10.0f));
    scene.overlayCamera = FixedCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    RunUntil(scene, 6.0f);
    // A full copy of the scene, so that every animated field can be compared after the zero-length
    // update.
    const BallerinaScene before = scene;
    // Both views are overwritten with a matrix no lookAt produces, so equality afterwards proves
    // Update rebuilt them.
    scene.camera.view = glm::mat4(3.0f);
    scene.overlayCamera.view = glm::mat4(3.0f);
    scene.Update(0.0f);

    EXPECT_EQ(scene.time, before.time);
    const std::vector<float BallerinaScene::*> animated = {
        &BallerinaScene::grow, &BallerinaScene::fadeToWhite,  &BallerinaScene::pwr,
        &BallerinaScene::rise, &BallerinaScene::creditsAlpha, &BallerinaScene::colorify};
    for (float BallerinaScene::*field : animated)
        EXPECT_EQ(scene.*field, before.*field);
    EXPECT_EQ(scene.camera.position, before.camera.position);
    EXPECT_EQ(scene.camera.lookAt, before.camera.lookAt);
    EXPECT_EQ(scene.camera.view, glm::lookAt(scene.camera.position, scene.camera.lookAt, scene.camera.up));
    EXPECT_EQ(scene.overlayCamera.view,
              glm::mat4(glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0))));
}

// Where the cube map lookup finds direction d: the face and the (s, t) texel coordinates, by the GL rules
// (major axis, then the face's own signs for sc and tc).
struct CubeTexel
{
    int face;
    float s;
    float t;
};

// Picks the face by the largest absolute component, with ties going to x before y and y before z.
// It maps (sc/ma, tc/ma) from −1..1 to 0..1. Faces are numbered in GL's order, +X, −X, +Y, −Y, +Z,
// −Z. For d = (10, 2, 0): face 0, sc = 0, tc = −2, ma = 10, giving s = 0.5 and t = 0.4.
CubeTexel CubeLookup(glm::vec3 d)
{
    const glm::vec3 a = glm::abs(d);
    float sc = 0.0f, tc = 0.0f, ma = 0.0f;
    int face = 0;
    if (a.x >= a.y && a.x >= a.z)
    {
        face = d.x > 0 ? 0 : 1;
        sc = d.x > 0 ? -d.z : d.z;
        tc = -d.y;
        ma = a.x;
    }
    else if (a.y >= a.z)
    {
        face = d.y > 0 ? 2 : 3;
        sc = d.x;
        tc = d.y > 0 ? d.z : -d.z;
        ma = a.y;
    }
    else
    {
        face = d.z > 0 ? 4 : 5;
        sc = d.z > 0 ? d.x : -d.x;
        tc = -d.y;
        ma = a.z;
    }
    return {face, 0.5f * (sc / ma + 1.0f), 0.5f * (tc / ma + 1.0f)};
}

TEST(BallerinaReflectionCube, EachFaceViewDrawsWhatTheCubeLookupReadsThere)
{
    const glm::mat4 projection = BallerinaScene::ReflectionProjection(1.0f, 100.0f);
    // Directions spread over the whole sphere, off the face diagonals so each has one major axis.
    std::vector<glm::vec3> directions;
    for (int i = 0; i < 200; ++i)
    {
        // The heights z are evenly spaced from just below 1 to just above −1, and the ring radius
        // r keeps each point on the unit sphere.
        const float z = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 200.0f;
        const float r = std::sqrt(1.0f - z * z);
        // A constant angle step winds the points around in a spiral, so consecutive points fall on
        // different sides.
        const float a = 2.39996323f * static_cast<float>(i);
        // Scaled to length 10 so each point lies between the near plane at 1 and the far plane at
        // 100.
        directions.push_back(glm::vec3(r * std::cos(a), z, r * std::sin(a)) * 10.0f);
    }
    int seen[6] = {};
    for (const glm::vec3& d : directions)
    {
        const CubeTexel texel = CubeLookup(d);
        SCOPED_TRACE("face " + std::to_string(texel.face));
        ++seen[texel.face];
        // The face the lookup picks shows the point inside its picture, at the texel the lookup reads
        // (rows are written bottom first, so window y runs with t).
        const glm::vec4 clip =
            projection * BallerinaScene::ReflectionFaceView(texel.face) * glm::vec4(d, 1.0f);
        // A point behind the eye would flip sign under the divide, so the test stops here rather
        // than read garbage.
        ASSERT_GT(clip.w, 0.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // NDC x and y are mapped to 0..1 to compare with the lookup's s and t.
        EXPECT_NEAR(0.5f * (ndc.x + 1.0f), texel.s, 1e-4f);
        EXPECT_NEAR(0.5f * (ndc.y + 1.0f), texel.t, 1e-4f);
        EXPECT_LT(std::abs(clip.z / clip.w), 1.0f) << "inside the depth range";
    }
    // Requiring more than ten hits on every face makes sure all six face views were exercised.
    for (int face = 0; face < 6; ++face)
        EXPECT_GT(seen[face], 10) << "face " << face;
}

class BallerinaSceneGL : public GLTest
{
};

// The internal format of level 0 of a 2D texture, as GL reports it.
GLint InternalFormatOf(unsigned int texture)
{
    return TextureLevelParameter(GL_TEXTURE_2D, texture, GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT);
}

TEST_F(BallerinaSceneGL, InitLoadsEverythingQuietlyAndResizeRemakesTheWindowTargets)
{
    MusicStream music;
    BallerinaScene scene;
    // Init must print nothing at all; any message on stdout fails the test.
    EXPECT_EQ(CaptureStdout([&] { scene.Init(width, height, &music, nullptr); }), "")
        << "every file of the scene loads and every program links";
    // Init's own 5..150 range, which the first Update replaces with 1..100.
    EXPECT_EQ(scene.nearPlane, 5.0f);
    EXPECT_EQ(scene.farPlane, 150.0f);
    EXPECT_EQ(scene.fadeToWhite, 1.0f);
    EXPECT_EQ(scene.pwr, 600.0f);
    EXPECT_EQ(scene.camera.position, glm::vec3(0.0f, 4.0f, 10.0f));
    EXPECT_EQ(scene.camera.lookAt, glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(scene.overlayCamera.lookAt, glm::vec3(0.0f, 0.0f, -1.0f));
    // The cube faces are 2048 wide, so texel (1024, 1024), read below, is the centre of a face.
    EXPECT_EQ(scene.reflectionTarget.width, 2048);
    for (const Model* model :
         {&scene.ballerina, &scene.ballerinaClothes, &scene.ring, &scene.cherryBallerina})
        EXPECT_FALSE(model->meshes.empty());

    scene.OnResize(160, 90);
    EXPECT_EQ(scene.width, 160);
    for (const Framebuffer* target : {&scene.depthTarget, &scene.backFaceTarget, &scene.frontFaceTarget})
    {
        EXPECT_EQ(target->width, 160);
        // The three face targets have two-channel half-float colour, while the colour target below
        // is 16-bit RGB.
        EXPECT_EQ(InternalFormatOf(target->colorTexture), GL_RG16F);
    }
    EXPECT_EQ(InternalFormatOf(scene.colorTarget.colorTexture), GL_RGB16);
    for (const Framebuffer* target : {&scene.colorTarget, &scene.depthOfField.target})
    {
        EXPECT_EQ(target->width, 160);
        EXPECT_EQ(target->height, 90);
    }
    EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_2D, scene.blur.pingpong[0].colorTexture, GL_TEXTURE_2D,
                                    GL_TEXTURE_WIDTH),
              160);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 160);
    // For a perspective matrix, [1][1] / [0][0] is the aspect ratio: 160 / 90 = 16 / 9.
    EXPECT_NEAR(scene.camera.projection[1][1] / scene.camera.projection[0][0], 16.0f / 9.0f, 1e-4f);
    EXPECT_EQ(FirstGLError(), 0u);
}

struct Picture
{
    std::vector<uint8_t> rgba;
    int w;
    int h;
    // The per-channel average of RGB over the half-open rectangle [x0, x1) × [y0, y1), skipping
    // alpha; rows count from the bottom, as ReadPixels returns them.
    glm::vec3 Mean(int x0, int y0, int x1, int y1) const
    {
        glm::vec3 sum(0.0f);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c)
                    sum[c] += rgba[(size_t(y) * w + x) * 4 + c];
        return sum / float((x1 - x0) * (y1 - y0));
    }
    // The largest rise of a channel over `other` inside the rectangle.
    int MostBrightened(const Picture& other, int x0, int y0, int x1, int y1) const
    {
        int most = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    const size_t i = (size_t(y) * w + x) * 4 + c;
                    most = std::max(most, int(rgba[i]) - int(other.rgba[i]));
                }
        return most;
    }
    // The smallest RGB value over every pixel, with alpha skipped; an empty picture returns 255.
    int Darkest() const
    {
        int darkest = 255;
        for (size_t i = 0; i < rgba.size(); i += 4)
            darkest = std::min({darkest, int(rgba[i]), int(rgba[i + 1]), int(rgba[i + 2])});
        return darkest;
    }
};

Picture Screen()
{
    return Picture{ReadPixels(0, 0, GLTest::width, GLTest::height), GLTest::width, GLTest::height};
}

TEST_F(BallerinaSceneGL, FramesComeOutOfWhiteShowTheCreditsAndFillTheReflectionCube)
{
    MusicStream music;
    BallerinaScene scene;
    CaptureStdout([&] { scene.Init(width, height, &music, nullptr); });

    RunUntil(scene, 0.25f);
    scene.Render();
    // At 0.25 s fadeToWhite is 0.875, so even black content is lifted above 200 of 255.
    EXPECT_GT(Screen().Darkest(), 200) << "seven eighths white";
    // Every face of the cube holds the backdrop, not the colour it was cleared to.
    for (int face = 0; face < 6; ++face)
    {
        // Each face in turn is attached to the reflection framebuffer so that glReadPixels reads
        // from it.
        glBindFramebuffer(GL_FRAMEBUFFER, scene.reflectionTarget.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                               scene.reflectionTarget.cubeTexture, 0);
        float texel[3] = {};
        glReadPixels(1024, 1024, 1, 1, GL_RGB, GL_FLOAT, texel);
        // Fails only when both red and blue match the values tested here, which stand for the
        // face's clear colour.
        EXPECT_FALSE(std::abs(texel[0] - 0.6f) < 0.01f && std::abs(texel[2] - 0.7f) < 0.01f)
            << "face " << face;
    }
    // Rebinds the window so that later renders and reads go to the screen.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    RunUntil(scene, 8.0f);
    scene.Render();
    const Picture withCredits = Screen();
    // The glass mirrors the backdrop in its present colour, even though the colour pass that sets it on
    // the picture program last ran with the grey of 0.25 s.
    glBindFramebuffer(GL_FRAMEBUFFER, scene.reflectionTarget.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
                           scene.reflectionTarget.cubeTexture, 0);
    float violet[3] = {};
    glReadPixels(1024, 1024, 1, 1, GL_RGB, GL_FLOAT, violet);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A backdrop with colour has blue clearly above green in the cube.
    EXPECT_GT(violet[2] - violet[1], 0.05f) << "a coloured backdrop in the cube";
    EXPECT_LT(withCredits.Darkest(), 60) << "out of the white";
    // Renders the same instant again with the credits off, so the difference between the two
    // pictures is the credits alone.
    scene.creditsAlpha = 0.0f;
    scene.Render();
    const Picture without = Screen();
    // The credits stand right of centre: white lettering brightens that part, and only that part.
    EXPECT_GT(withCredits.MostBrightened(without, width * 5 / 8, height / 3, width * 7 / 8, height * 2 / 3),
              60);
    // The leftmost eighth must match exactly, which shows the credits change nothing there.
    EXPECT_EQ(withCredits.Mean(0, 0, width / 8, height), without.Mean(0, 0, width / 8, height));
    EXPECT_EQ(FirstGLError(), 0u);
}

// The composite over a flat grey picture, with the glass faces written by hand: one column of pixels per
// case, the front face at eye depth 10 and the back face `thickness` behind it.
class GlassComposite : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        shader = Shader("data/Shaders/Ballerina/glassPostProcess.vs",
                        "data/Shaders/Ballerina/glassPostProcess.fs");
        quad.Build();
        // The picture has 16-bit RGB colour, and the two face targets have two-channel half-float
        // colour like the scene's.
        picture.Init(width, height, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);
        front.Init(width, height, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
        back.Init(width, height, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
        Fill(picture, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    }

    // Clears only the colour attachment and leaves the window bound; the clear colour stays
    // changed afterwards.
    static void Fill(const Framebuffer& target, glm::vec4 colour)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glClearColor(colour.r, colour.g, colour.b, colour.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The centre pixel of the composite for glass of `thickness` (negative: no glass there).
    glm::vec3 Composite(float thickness, float pwr, float fadeToWhite)
    {
        // Green 1 marks covered pixels and red carries depth; the back's red exceeds the front's
        // by thickness. With a negative thickness both faces are cleared to zero, which means no
        // glass.
        Fill(front, thickness < 0.0f ? glm::vec4(0.0f) : glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
        Fill(back, thickness < 0.0f ? glm::vec4(0.0f) : glm::vec4(thickness, 1.0f, 0.0f, 1.0f));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The full-screen quad must overwrite every pixel, so depth testing and blending are both
        // turned off.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(shader.ID);
        SetUniform(shader.ID, "screenTexture", 0);
        SetUniform(shader.ID, "depthNearTexture", 1);
        SetUniform(shader.ID, "depthFarTexture", 2);
        SetUniform(shader.ID, "pwr", pwr);
        SetUniform(shader.ID, "fadeToWhite", fadeToWhite);
        BindTexture2D(0, picture.colorTexture);
        BindTexture2D(1, back.colorTexture);
        BindTexture2D(2, front.colorTexture);
        quad.Draw();
        // Every pixel gets the same inputs, so the centre pixel stands for them all; it is scaled
        // from bytes to 0..1.
        const std::vector<uint8_t> p = ReadPixels(width / 2, height / 2, 1, 1);
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }

    Shader shader;
    ScreenQuad quad;
    Framebuffer picture, front, back;
};

TEST_F(GlassComposite, ThickGlassDarkensThinGlassGlowsAndTheFadeGoesToWhite)
{
    // A thickness of −1 means no glass, which gives the baseline the other cases are measured
    // against.
    const glm::vec3 open = Composite(-1.0f, 35.0f, 0.0f);
    EXPECT_NEAR(open.r, 0.5f, 0.01f) << "no glass: the picture as it is";
    EXPECT_NEAR(open.b, 0.5f, 0.01f);

    const glm::vec3 thin = Composite(0.05f, 35.0f, 0.0f);
    const glm::vec3 thick = Composite(1.5f, 35.0f, 0.0f);
    EXPECT_GT(thin.g, open.g) << "the rim glows where the glass thins out";
    EXPECT_LT(thick.r, open.r - 0.15f) << "thick glass absorbs";
    EXPECT_GT(thick.b, thick.r) << "blue passes best";

    // Raising pwr from 35 to 600 must weaken the glow at thickness 0.05 by more than 0.05.
    EXPECT_GT(thin.g - open.g, Composite(0.05f, 600.0f, 0.0f).g - open.g + 0.05f)
        << "a large power keeps the rim to the very edge";

    for (float thickness : {-1.0f, 0.05f, 1.5f})
    {
        const glm::vec3 white = Composite(thickness, 35.0f, 1.0f);
        EXPECT_GT(std::min({white.r, white.g, white.b}), 0.99f) << "thickness " << thickness;
        const glm::vec3 half = Composite(thickness, 35.0f, 0.5f);
        const glm::vec3 none = Composite(thickness, 35.0f, 0.0f);
        // The fade is linear toward white: at 0.5, green lies halfway between the unfaded value
        // and 1.
        EXPECT_NEAR(half.g, 0.5f * (none.g + 1.0f), 0.01f) << "thickness " << thickness;
    }
    EXPECT_EQ(FirstGLError(), 0u);
}

} // namespace
