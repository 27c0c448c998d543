/*
 * Paints a procedural sky onto the six faces of a cube map and writes each face as a JPEG.
 * Generate walks every texel of each face, Direction turns the texel centre into a unit view
 * direction, and Colour builds the sky from that direction alone. The sky is a vertical gradient
 * with horizon glows, a noise nebula, four soft lights and a lattice of stars.
 */
#include "art/CubeMap.h"

#include "art/Paint.h"
#include "common/Image.h"
#include "common/Noise.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace QuillonGL::AssetGen
{

glm::vec3 CubeMap::Direction(int face, float column, float row, int size)
{
    // Maps texel centres into (-1, 1): in a face 4 texels wide, column 0 gives -0.75 and column 3
    // gives 0.75.
    float sc = 2.0f * (column + 0.5f) / size - 1.0f;
    float tc = 2.0f * (row + 0.5f) / size - 1.0f;
    glm::vec3 d;
    // Faces come in the order +X, -X, +Y, -Y, +Z, -Z, with each face's axis signs as in the GL
    // cube-map layout, matching the file names in Generate; any other face number falls to -Z.
    switch (face)
    {
    case 0:
        d = glm::vec3(1, -tc, -sc);
        break;
    case 1:
        d = glm::vec3(-1, -tc, sc);
        break;
    case 2:
        d = glm::vec3(sc, 1, tc);
        break;
    case 3:
        d = glm::vec3(sc, -1, -tc);
        break;
    case 4:
        d = glm::vec3(sc, -tc, 1);
        break;
    default:
        d = glm::vec3(-sc, -tc, -1);
        break;
    }
    return glm::normalize(d);
}

glm::vec3 CubeMap::Colour(const glm::vec3& d)
{
    // The base gradient runs from night below to indigo above, blended by the height d.y between
    // -0.4 and 0.8.
    glm::vec3 c = glm::mix(Paint::night * 0.6f, Paint::indigo * 0.9f, Paint::Smooth(-0.4f, 0.8f, d.y));
    // A warm ember glow centred just below the horizon (d.y = -0.05) and a broader violet one
    // above it (d.y = 0.15).
    c += Paint::ember * (0.45f * Paint::Glow(d.y + 0.05f, 0.12f));
    c += Paint::violet * (0.25f * Paint::Glow(d.y - 0.15f, 0.3f));
    // Noise is sampled at the point on the unit sphere, so the nebula depends only on direction
    // and is the same wherever faces meet.
    float nebula = Noise::Fbm(d.x * 2.2f, d.y * 2.2f, d.z * 2.2f, 5, 0.55f, 0, 7);
    c += Paint::violet * (0.35f * Paint::Smooth(0.0f, 0.8f, nebula)) +
         Paint::ice * (0.08f * Paint::Smooth(0.4f, 1.0f, nebula));
    // A few soft lights give the black sphere something to reflect.
    struct Light
    {
        glm::vec3 direction, colour;
        float width, strength;
    };
    static const Light lights[] = {
        {glm::normalize(glm::vec3(0.5f, 0.55f, -0.65f)), Paint::gold, 0.08f, 1.4f},
        {glm::normalize(glm::vec3(-0.7f, 0.25f, 0.45f)), Paint::ice, 0.12f, 0.8f},
        {glm::normalize(glm::vec3(0.1f, 0.95f, 0.2f)), Paint::blossom, 0.25f, 0.35f},
        {glm::normalize(glm::vec3(-0.3f, -0.1f, -0.9f)), Paint::ember, 0.15f, 0.6f}};
    for (const Light& light : lights)
    {
        // The angle in radians between d and the light; the clamp keeps acos defined when rounding
        // pushes the dot product past ±1.
        float angle = std::acos(std::clamp(glm::dot(d, light.direction), -1.0f, 1.0f));
        // Each light adds a tight glow plus a quarter-strength halo four times as wide.
        c += light.colour * (light.strength *
                             (Paint::Glow(angle, light.width) + 0.25f * Paint::Glow(angle, light.width * 4)));
    }
    // Stars: one jittered point per cell of a lattice around the sphere.
    glm::vec3 p = d * 90.0f;
    glm::vec3 cell = glm::floor(p);
    float star = 0;
    for (int k = 0; k < 1; ++k)
    {
        // The cell goes through int first, since converting a negative float straight to an
        // unsigned type is undefined; the int's bits then carry over.
        uint32_t ix = static_cast<uint32_t>(static_cast<int>(cell.x)),
                 iy = static_cast<uint32_t>(static_cast<int>(cell.y)),
                 iz = static_cast<uint32_t>(static_cast<int>(cell.z));
        glm::vec3 q = cell + glm::vec3(Noise::Random01(ix, iy, iz, 1), Noise::Random01(ix, iy, iz, 2),
                                       Noise::Random01(ix, iy, iz, 3));
        float bright = Noise::Random01(ix, iy, iz, 4);
        // Only cells whose draw exceeds 0.8 hold a star, and (bright - 0.8) * 5 scales its
        // brightness from 0 to 1 as the draw runs from 0.8 to 1.
        if (bright > 0.8f)
            star = Paint::Glow(glm::length(q - p), 0.08f) * (bright - 0.8f) * 5.0f;
    }
    // The star weight follows Smooth over heights from -0.1 to 0.3, which dims stars near and
    // below the horizon.
    c += glm::vec3(0.9f, 0.93f, 1.0f) * (star * Paint::Smooth(-0.1f, 0.3f, d.y));
    return c;
}

bool CubeMap::Generate(const std::string& folder)
{
    std::error_code error;
    // The error-code overload keeps a failure here from throwing; the result is judged by the face
    // writes alone.
    std::filesystem::create_directories(folder, error);
    static const char* names[6] = {"right", "left", "top", "bottom", "back", "front"};
    bool ok = true;
    for (int face = 0; face < 6; ++face)
    {
        Image image(faceSize, faceSize, 3);
        for (int y = 0; y < faceSize; ++y)
            for (int x = 0; x < faceSize; ++x)
                Paint::Set(image.At(x, y),
                           Colour(Direction(face, static_cast<float>(x), static_cast<float>(y), faceSize)));
        // The last argument differs for each face, 120 to 125.
        Paint::Grain(image, 0.008f, 120 + face);
        // The write comes before `&& ok`, so every face is still written after an earlier one
        // fails.
        ok = image.WriteJpg(folder + "/" + names[face] + ".jpg", 94) && ok;
    }
    return ok;
}

} // namespace QuillonGL::AssetGen
