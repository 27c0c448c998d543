#include "scenes/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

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

} // namespace
} // namespace QuillonGL
