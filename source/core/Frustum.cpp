#include "core/Frustum.h"

#include <cmath>

namespace QuillonGL
{

namespace
{

// How far outside a plane a sphere may reach and still count as touching: float round-off in the planes
// grows with distance, and a wrongly skipped draw would show as a missing object.
constexpr float slackFraction = 0.01f;
constexpr float slackUnits = 0.5f;

} // namespace

Frustum::Frustum(const glm::mat4& projectionView)
{
    // Rows of the matrix: a clip-space point is inside when -w <= x, y, z <= w.
    glm::vec4 rows[4];
    for (int r = 0; r < 4; ++r)
        rows[r] =
            glm::vec4(projectionView[0][r], projectionView[1][r], projectionView[2][r], projectionView[3][r]);
    for (int axis = 0; axis < 3; ++axis)
    {
        planes[2 * axis] = rows[3] + rows[axis];
        planes[2 * axis + 1] = rows[3] - rows[axis];
    }
    for (glm::vec4& plane : planes)
    {
        const float length = glm::length(glm::vec3(plane));
        if (length > 0.0f)
            plane /= length;
    }
}

bool Frustum::MayTouch(const glm::vec3& center, float radius) const
{
    const float reach = radius * (1.0f + slackFraction) + slackUnits;
    for (const glm::vec4& plane : planes)
        if (glm::dot(glm::vec3(plane), center) + plane.w < -reach)
            return false;
    return true;
}

bool Frustum::MayTouch(const BoundingSphere& sphere, const glm::mat4& model) const
{
    const glm::vec3 center = glm::vec3(model * glm::vec4(sphere.center, 1.0f));
    // The root of the summed squares of the 3x3 part never falls below its largest stretch, whatever mix
    // of rotations and uneven scales built it.
    float squares = 0.0f;
    for (int c = 0; c < 3; ++c)
        squares += glm::dot(glm::vec3(model[c]), glm::vec3(model[c]));
    const float scale = std::sqrt(squares);
    return MayTouch(center, sphere.radius * scale);
}

} // namespace QuillonGL
