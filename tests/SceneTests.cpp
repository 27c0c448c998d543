#include "scenes/Scene.h"

#include "music/BeatClock.h"
#include "music/MusicStream.h"
#include "scenes/BallerinaScene.h"
#include "scenes/FallingScene.h"
#include "scenes/TheEndScene.h"
#include "support/GLFixture.h"
#include "support/SceneChecks.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace QuillonGL
{
namespace
{

TEST(SceneTest, ProjectionTakesFortyFiveAsRadiansAndKeepsItselfForAnEmptySize)
{
    Scene scene;
    scene.width = 1920;
    scene.height = 1080;
    scene.nearPlane = 1.0f;
    scene.farPlane = 100.0f;
    glm::mat4 projection(1.0f);
    ASSERT_TRUE(scene.UpdateProjection(projection));
    // Half-angle tangent tan(22.5 rad) = 0.5579, not tan(22.5 degrees) = 0.4142.
    EXPECT_NEAR(projection[1][1], 1.0f / 0.55787f, 1e-3f);
    EXPECT_NEAR(projection[0][0], projection[1][1] / (1920.0f / 1080.0f), 1e-4f);
    // Depth: near maps to -1 and far to +1.
    const glm::vec4 atNear = projection * glm::vec4(0, 0, -1.0f, 1);
    const glm::vec4 atFar = projection * glm::vec4(0, 0, -100.0f, 1);
    EXPECT_NEAR(atNear.z / atNear.w, -1.0f, 1e-5f);
    EXPECT_NEAR(atFar.z / atFar.w, 1.0f, 1e-5f);

    const glm::mat4 kept = projection;
    struct Size
    {
        int width, height;
    };
    // A minimised window reports 0x0; neither a zero height nor a zero width may reach the matrix.
    for (Size size : {Size{1920, 0}, Size{0, 1080}, Size{0, 0}, Size{-5, 10}})
    {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        EXPECT_FALSE(Scene::Perspective(size.width, size.height, 1.0f, 100.0f, projection));
        EXPECT_EQ(projection, kept);
    }
}

class SceneGL : public Testing::GLTest
{
};

// The scenes that draw screen-fixed pictures (backdrops, credits, logos, beams) through an overlay camera:
// whatever the frame step, the camera keeps its view. A long frame must never carry the look-at point onto
// the eye, which leaves no view direction (NaN) or a reversed one, and the pictures gone for the scene.
TEST_F(SceneGL, OverlayCamerasKeepTheirViewAtAnyFrameStep)
{
    struct Case
    {
        const char* scene;
        std::function<std::unique_ptr<Scene>()> make;
        std::function<Camera&(Scene&)> overlay;
        glm::vec3 lookAt;
    };
    const Case cases[] = {
        {"Falling",
         [] { return std::make_unique<FallingScene>(); },
         [](Scene& s) -> Camera& { return static_cast<FallingScene&>(s).overlayCamera; },
         {0, 0, 10}},
        {"Ballerina",
         [] { return std::make_unique<BallerinaScene>(); },
         [](Scene& s) -> Camera& { return static_cast<BallerinaScene&>(s).overlayCamera; },
         {0, 0, -1}},
        {"End",
         [] { return std::make_unique<TheEndScene>(); },
         [](Scene& s) -> Camera& { return static_cast<TheEndScene&>(s).overlayCamera; },
         {0, 0, -1}},
    };
    MusicStream music;
    BeatClock beat;
    for (const Case& c : cases)
    {
        const glm::mat4 expected = glm::lookAt(glm::vec3(0.0f), c.lookAt, glm::vec3(0, 1, 0));
        for (float step : {Testing::sixtieth, 0.5f, 1.0f})
        {
            SCOPED_TRACE(std::string(c.scene) + ", frames of " + std::to_string(step) + " s");
            std::unique_ptr<Scene> scene = c.make();
            scene->Init(width, height, &music, &beat);
            EXPECT_EQ(c.overlay(*scene).view, expected) << "from the start";
            Testing::RunUntil(*scene, 6.0f, step);
            const Camera& camera = c.overlay(*scene);
            EXPECT_EQ(camera.position, glm::vec3(0.0f));
            EXPECT_EQ(camera.lookAt, c.lookAt);
            EXPECT_EQ(camera.view, expected);
        }
    }
}

} // namespace
} // namespace QuillonGL
