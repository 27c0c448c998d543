/*
 * Per-pixel colour helpers (smoothstep, Gaussian falloff, blend, add, set) that act on the first
 * three floats of a pixel, and whole-image passes built from them. Sparks and Grain draw every
 * random value from Noise::Random01 keyed by index and seed, so a given seed always paints the
 * same result.
 */
#include "art/Paint.h"

#include "common/Noise.h"

#include <algorithm>
#include <cmath>

namespace QuillonGL::AssetGen
{

float Paint::Smooth(float edge0, float edge1, float x)
{
    // Cubic smoothstep: for example, Smooth(0, 1, 0.5) gives t = 0.5 and 0.25 * 2 = 0.5.
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float Paint::Glow(float distance, float width)
{
    // Gaussian falloff: 1 at distance 0, about 0.37 at one width, and about 0.0001 at three
    // widths.
    return std::exp(-(distance * distance) / (width * width));
}

void Paint::Over(float* pixel, const glm::vec3& colour, float opacity)
{
    for (int c = 0; c < 3; ++c)
        pixel[c] += (colour[c] - pixel[c]) * opacity;
}

void Paint::Add(float* pixel, const glm::vec3& colour)
{
    for (int c = 0; c < 3; ++c)
        pixel[c] += colour[c];
}

void Paint::Set(float* pixel, const glm::vec3& colour)
{
    for (int c = 0; c < 3; ++c)
        pixel[c] = colour[c];
}

void Paint::Sparks(Image& image, int count, float minRadius, float maxRadius, const glm::vec3& colour,
                   float strength, uint32_t seed, float yLo, float yHi)
{
    for (int i = 0; i < count; ++i)
    {
        float x = Noise::Random01(i, 1, 0, seed) * image.width;
        float y = (yLo + (yHi - yLo) * Noise::Random01(i, 2, 0, seed)) * image.height;
        float size = Noise::Random01(i, 3, 0, seed);
        // Squaring skews sparks toward small: size 0.5 gives only a quarter of the radius span.
        float radius = minRadius + (maxRadius - minRadius) * size * size;
        float bright = strength * (0.35f + 0.65f * Noise::Random01(i, 4, 0, seed));
        // Three radii reach the point where Glow is negligible; the loops clamp to the image, so
        // sparks near an edge are cut off rather than wrapped.
        int reach = static_cast<int>(radius * 3) + 1;
        for (int py = std::max(0, static_cast<int>(y) - reach);
             py <= std::min(image.height - 1, static_cast<int>(y) + reach); ++py)
            for (int px = std::max(0, static_cast<int>(x) - reach);
                 px <= std::min(image.width - 1, static_cast<int>(x) + reach); ++px)
            {
                float d = std::hypot(px + 0.5f - x, py + 0.5f - y);
                float g = Glow(d, radius) * bright;
                Add(image.At(px, py), colour * g);
            }
    }
}

void Paint::Vignette(Image& image, float amount)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            float u = (x + 0.5f) / image.width - 0.5f, v = (y + 0.5f) / image.height - 0.5f;
            // Radial distance times 1.2 puts a corner (0.707 * 1.2 ≈ 0.85) past 0.75, so corners
            // darken by the full amount.
            float k = 1.0f - amount * Smooth(0.2f, 0.75f, std::sqrt(u * u + v * v) * 1.2f);
            for (int c = 0; c < std::min(3, image.channels); ++c)
                image.At(x, y)[c] *= k;
        }
}

void Paint::Grain(Image& image, float amount, uint32_t seed)
{
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            float g = (Noise::Random01(x, y, 7, seed) - 0.5f) * amount;
            // The same offset goes to each colour channel, so the grain is grey; alpha is left
            // untouched.
            for (int c = 0; c < std::min(3, image.channels); ++c)
                image.At(x, y)[c] += g;
        }
}

} // namespace QuillonGL::AssetGen
