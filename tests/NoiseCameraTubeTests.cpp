#include "core/Camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

namespace QuillonGL
{
namespace
{

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(CameraTest, ConstructorsSetTheDocumentedStartingState)
{
    const Camera fresh;
    EXPECT_EQ(fresh.projection, glm::mat4(1.0f));
    EXPECT_EQ(fresh.view, glm::mat4(1.0f));
    EXPECT_EQ(fresh.up, glm::vec3(0.0f));
    EXPECT_EQ(fresh.position, glm::vec3(0.0f));
    EXPECT_EQ(fresh.targetPosition, glm::vec3(0.0f));
    EXPECT_EQ(fresh.lookSpeed, 1.0f);
    EXPECT_EQ(fresh.moveSpeed, 1.0f);

    const Camera placed(glm::vec3(1, 2, 3));
    EXPECT_EQ(placed.view, glm::mat4(1.0f)) << "the view waits for the first update";
    EXPECT_EQ(placed.up, glm::vec3(0, 1, 0));
    EXPECT_EQ(placed.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(placed.targetPosition, glm::vec3(1, 2, 3));
    EXPECT_EQ(placed.lookAt, glm::vec3(0.0f));
    EXPECT_EQ(placed.targetLookAt, glm::vec3(0.0f));
}

// Eye positions after each update, for one glide towards the origin along z.
TEST(CameraTest, GlideStepsAtConstantSpeedOvershootsAndStopsNearTheGoal)
{
    const struct
    {
        const char* name;
        float start, speed, dt;
        std::vector<float> zAfterEachUpdate;
    } cases[] = {
        {"one unit per second reaches the goal in eight steps and stays",
         8.0f,
         1.0f,
         1.0f,
         {7, 6, 5, 4, 3, 2, 1, 0, 0, 0}},
        {"within sqrt(0.1) nothing moves", 0.3f, 1.0f, 1.0f, {0.3f, 0.3f}},
        {"a long step overshoots and comes back", 0.5f, 2.0f, 1.0f, {-1.5f, 0.5f, -1.5f}},
        {"speed scales the step", 8.0f, 3.0f, 0.5f, {6.5f, 5.0f}},
        {"dt zero moves nothing", 8.0f, 1.0f, 0.0f, {8.0f}},
    };
    for (const auto& c : cases)
    {
        Camera camera(glm::vec3(0, 0, c.start));
        camera.targetPosition = glm::vec3(0.0f);
        camera.moveSpeed = c.speed;
        camera.lookAt = camera.targetLookAt = glm::vec3(0, 5, -10);
        for (size_t i = 0; i < c.zAfterEachUpdate.size(); ++i)
        {
            camera.Update(c.dt);
            ExpectNear(camera.position, glm::vec3(0, 0, c.zAfterEachUpdate[i]), 1e-5f,
                       std::string(c.name) + ", update " + std::to_string(i + 1));
            EXPECT_EQ(camera.view, glm::lookAt(camera.position, camera.lookAt, camera.up)) << c.name;
        }
    }
}

TEST(CameraTest, LookAtGlidesWithItsOwnSpeedAndSetPositionJumps)
{
    Camera camera(glm::vec3(0, 0, 10));
    camera.targetLookAt = glm::vec3(4, 0, 0);
    camera.lookSpeed = 2.0f;
    camera.moveSpeed = 100.0f; // the eye is at its goal, so its speed must not matter
    camera.Update(0.5f);
    ExpectNear(camera.lookAt, glm::vec3(1, 0, 0), 1e-6f, "look-at after one step");
    ExpectNear(camera.position, glm::vec3(0, 0, 10), 0.0f, "eye at rest");

    camera.targetPosition = glm::vec3(0, 0, -50);
    camera.SetPosition(glm::vec3(3, 4, 5));
    EXPECT_EQ(camera.position, glm::vec3(3, 4, 5));
    EXPECT_EQ(camera.targetPosition, glm::vec3(3, 4, 5)) << "a jump cancels the glide";
    EXPECT_EQ(camera.lookAt, glm::vec3(1, 0, 0));
    EXPECT_EQ(camera.targetLookAt, glm::vec3(4, 0, 0));
    EXPECT_EQ(camera.view, glm::lookAt(glm::vec3(3, 4, 5), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)));
}

} // namespace
} // namespace QuillonGL
