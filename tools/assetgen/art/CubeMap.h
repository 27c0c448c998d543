#pragma once

#include <glm/glm.hpp>
#include <string>

namespace QuillonGL::AssetGen
{

// The sky box: six square faces sampled from one field over directions, so the edges meet.
class CubeMap
{
public:
    static constexpr int faceSize = 512;
    // Direction of a face pixel, by GL's cube-map face order (+X, -X, +Y, -Y, +Z, -Z) and texel rules;
    // row 0 is the file's top row, as the loader uploads it.
    static glm::vec3 Direction(int face, float column, float row, int size);
    static glm::vec3 Colour(const glm::vec3& direction);
    // Writes right, left, top, bottom, back, front .jpg into folder; false if any could not be written.
    static bool Generate(const std::string& folder);
};

} // namespace QuillonGL::AssetGen
