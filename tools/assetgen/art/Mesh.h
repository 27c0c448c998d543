#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace QuillonGL::AssetGen
{

// Geometry on its way to an OBJ file: vertices with normals and texture coordinates, and either
// triangles or, for models only ever drawn as points, one point per vertex.
class Mesh
{
public:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
    bool pointsOnly = false;

    uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Adds the other mesh, its positions and normals moved by the transform.
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
    void Transform(const glm::mat4& transform);
    void FlipWinding();
    void Bounds(glm::vec3& lo, glm::vec3& hi) const;
    size_t VertexCount() const { return positions.size(); }

    // Writes Wavefront OBJ text. A non-empty material makes it reference "<name>.mtl" beside it,
    // whose one material names the diffuse picture.
    bool WriteObj(const std::string& path, const std::string& diffusePicture = "") const;
};

} // namespace QuillonGL::AssetGen
