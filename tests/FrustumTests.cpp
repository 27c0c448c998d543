#include "core/Frustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace QuillonGL
{
namespace
{

// A camera at the origin looking down -z with a 90 degree square view from 1 to 100: at depth d the view
// reaches d to each side.
Frustum SquareView()
{
    return Frustum(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f));
}

TEST(Frustum, KeepsWhatReachesTheViewAndDropsWhatLiesWhollyOutside)
{
    struct Case
    {
        const char* what;
        glm::vec3 center;
        float radius;
        bool touches;
    };
    const Case cases[] = {
        {"in the middle", {0, 0, -50}, 1, true},
        {"straddling the far plane", {0, 0, -100.9f}, 1, true},
        {"beyond the far plane", {0, 0, -110}, 1, false},
        {"behind the camera", {0, 0, 5}, 1, false},
        {"straddling the near plane", {0, 0, -0.5f}, 1, true},
        {"crossing the left edge", {-10.5f, 0, -10}, 1, true},
        {"left of the view", {-14, 0, -10}, 1, false},
        {"right of the view", {14, 0, -10}, 1, false},
        {"above the view", {0, 14, -10}, 1, false},
        {"below the view", {0, -14, -10}, 1, false},
        {"large enough to hold the camera", {0, 0, 30}, 40, true},
    };
    const Frustum frustum = SquareView();
    for (const Case& c : cases)
        EXPECT_EQ(frustum.MayTouch(c.center, c.radius), c.touches) << c.what;
}

TEST(Frustum, PlacesAModelsSphereThroughItsMatrixUnevenScalesIncluded)
{
    const Frustum frustum = SquareView();
    const BoundingSphere unit{glm::vec3(0.0f), 1.0f};
    // Translated and scaled evenly: its own sphere moves and grows with it.
    EXPECT_TRUE(
        frustum.MayTouch(unit, glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, -104}), glm::vec3(8))));
    EXPECT_FALSE(
        frustum.MayTouch(unit, glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, -110}), glm::vec3(2))));
    // Turned, then stretched 60-fold along z: no column of the matrix is 60 long, yet its nearest point is
    // at z = -90, inside the view.
    const glm::mat4 stretched = glm::translate(glm::mat4(1.0f), {0, 0, -150}) *
                                glm::scale(glm::mat4(1.0f), {1, 1, 60}) *
                                glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0));
    EXPECT_TRUE(frustum.MayTouch(unit, stretched));
    // An off-centre sphere is carried by the matrix too: the model's origin is out of view in the first case
    // and in view in the second.
    const BoundingSphere offCentre{glm::vec3(0, 0, 30), 1.0f};
    EXPECT_TRUE(frustum.MayTouch(offCentre, glm::translate(glm::mat4(1.0f), {0, 0, -125})));
    EXPECT_FALSE(frustum.MayTouch(offCentre, glm::translate(glm::mat4(1.0f), {0, 0, -25})));
}

} // namespace
} // namespace QuillonGL
