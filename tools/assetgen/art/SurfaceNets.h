#pragma once

#include "art/Mesh.h"

#include <functional>

namespace QuillonGL::AssetGen
{

// Meshes the zero set of a signed distance function (negative inside) over a box with cubic cells:
// one vertex per cell that the surface crosses, pulled onto the surface, one quad per crossed edge.
class SurfaceNets
{
public:
    using Field = std::function<float(const glm::vec3&)>;
    using Mapping = std::function<glm::vec2(const glm::vec3& position, const glm::vec3& normal)>;

    // The field must not overstate distances (slopes up to about 1), which lets far blocks be skipped.
    static Mesh Build(const Field& field, glm::vec3 lo, glm::vec3 hi, float cell, const Mapping& uv);
};

} // namespace QuillonGL::AssetGen
