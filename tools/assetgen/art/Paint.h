#pragma once

#include "common/Image.h"

#include <glm/glm.hpp>

namespace QuillonGL::AssetGen
{

// The show's palette and the small painting operations every picture shares, so they read as one set.
class Paint
{
public:
    static constexpr glm::vec3 night{0.015f, 0.02f, 0.05f};
    static constexpr glm::vec3 indigo{0.07f, 0.06f, 0.2f};
    static constexpr glm::vec3 violet{0.3f, 0.15f, 0.42f};
    static constexpr glm::vec3 ember{1.0f, 0.42f, 0.12f};
    static constexpr glm::vec3 gold{1.0f, 0.82f, 0.55f};
    static constexpr glm::vec3 blossom{1.0f, 0.68f, 0.8f};
    static constexpr glm::vec3 ice{0.65f, 0.78f, 1.0f};

    static float Smooth(float edge0, float edge1, float x);
    // Gaussian falloff of a distance, 1 at 0.
    static float Glow(float distance, float width);
    // Blends colour over channels 0..2 of pixel with the given opacity.
    static void Over(float* pixel, const glm::vec3& colour, float opacity);
    static void Add(float* pixel, const glm::vec3& colour);
    static void Set(float* pixel, const glm::vec3& colour);
    // Scatters soft round dots (sparks, stars, bokeh) with reproducible positions and sizes.
    static void Sparks(Image& image, int count, float minRadius, float maxRadius, const glm::vec3& colour,
                       float strength, uint32_t seed, float yLo = 0.0f, float yHi = 1.0f);
    // Darkens toward the corners.
    static void Vignette(Image& image, float amount);
    // Fine grain that keeps large dark gradients from banding.
    static void Grain(Image& image, float amount, uint32_t seed);
};

} // namespace QuillonGL::AssetGen
