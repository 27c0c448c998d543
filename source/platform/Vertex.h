#pragma once

#include <glm/glm.hpp>

namespace QuillonGL
{

// One model vertex as stored on the GPU: 11 packed floats, attributes 0-3 in field order.
struct Vertex
{
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 texCoords;
    glm::vec3 tangent;
};

static_assert(sizeof(Vertex) == 44, "the vertex layout is shared with the shaders");

} // namespace QuillonGL
