#pragma once

#include <glm/glm.hpp>

#include <array>

namespace QuillonGL
{

// A sphere holding every vertex of a model, in the model's own coordinates.
struct BoundingSphere
{
    glm::vec3 center = glm::vec3(0.0f);
    float radius = 0.0f;
};

// The six clip planes of a projection * view matrix, for skipping draws that cannot reach the screen. A draw
// wholly outside the clip volume makes no fragments, so skipping it leaves every pixel as it was.
class Frustum
{
public:
    explicit Frustum(const glm::mat4& projectionView);

    // False only when the sphere lies wholly outside one plane; errs towards true near the planes.
    bool MayTouch(const glm::vec3& center, float radius) const;
    // The model's sphere placed by `model` (any affine matrix).
    bool MayTouch(const BoundingSphere& sphere, const glm::mat4& model) const;

    // Each plane as (normal, offset), normals of unit length pointing inwards.
    std::array<glm::vec4, 6> planes;
};

} // namespace QuillonGL
