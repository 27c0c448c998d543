/*
 * Supplies deterministic procedural noise built only on a 32-bit integer hash. Hash mixes up to
 * three lattice coordinates with a seed, and Random01 maps that to [0, 1). Gradient interpolates
 * hashed cube-edge gradients at the eight corners of a lattice cell, Fbm stacks Gradient octaves,
 * and Cells finds the nearest jittered feature point. Tiling comes from wrapping the integer
 * lattice coordinates by a period before hashing, so corner values recur every period cells; Fbm
 * doubles the period along with the frequency so all octaves tile together.
 */
#include "common/Noise.h"

#include <cmath>
#include <initializer_list>

namespace QuillonGL::AssetGen
{

// Each of the three inputs is folded in, then multiply and xor-shift rounds spread its bits across
// the word; unsigned arithmetic wraps by definition, so the results match on every platform.
uint32_t Noise::Hash(uint32_t a, uint32_t b, uint32_t c, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B9u + 0x7F4A7C15u;
    for (uint32_t v : {a, b, c})
    {
        h ^= v + 0x9E3779B9u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
    }
    return h;
}

float Noise::Random01(uint32_t a, uint32_t b, uint32_t c, uint32_t seed)
{
    // Keeps the top 24 bits, which a float holds exactly, and scales by 2^-24, so the result lies
    // in [0, 1) and never reaches 1.
    return (Hash(a, b, c, seed) >> 8) * (1.0f / 16777216.0f);
}

namespace
{
float Fade(float t)
{
    // Quintic fade 6t^5 - 15t^4 + 10t^3 is 0 at t = 0 and 1 at t = 1, with zero first and second
    // derivatives at both ends, so cell borders show no creases.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Dot product of the offset with one of twelve edge directions of a cube, picked by hash.
float Grad(uint32_t h, float x, float y, float z)
{
    // Each direction has exactly two nonzero unit components, so the dot product is a sum of two
    // signed offsets.
    switch (h % 12)
    {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x + z;
    case 5:
        return -x + z;
    case 6:
        return x - z;
    case 7:
        return -x - z;
    case 8:
        return y + z;
    case 9:
        return -y + z;
    case 10:
        return y - z;
    default:
        return -y - z;
    }
}

int Wrap(int i, int period)
{
    // A period of zero or less turns wrapping off and passes the coordinate through; otherwise
    // negative indices map into [0, period).
    return period > 0 ? ((i % period) + period) % period : i;
}
} // namespace

float Noise::Gradient(float x, float y, float z, int period, uint32_t seed)
{
    // Splits each coordinate into an integer lattice corner and a fractional offset in [0, 1).
    float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    x -= fx;
    y -= fy;
    z -= fz;
    float u = Fade(x), v = Fade(y), w = Fade(z);
    auto g = [&](int dx, int dy, int dz)
    {
        // Corners are wrapped before hashing, but the offset given to Grad uses the unwrapped dx,
        // dy, dz, so gradients repeat with the period while the local geometry stays continuous.
        uint32_t h =
            Hash(static_cast<uint32_t>(Wrap(ix + dx, period)), static_cast<uint32_t>(Wrap(iy + dy, period)),
                 static_cast<uint32_t>(Wrap(iz + dz, period)), seed);
        return Grad(h, x - dx, y - dy, z - dz);
    };
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    // Trilinear blend of the eight corner contributions, weighted by the faded offsets along x,
    // then y, then z.
    float x00 = lerp(g(0, 0, 0), g(1, 0, 0), u);
    float x10 = lerp(g(0, 1, 0), g(1, 1, 0), u);
    float x01 = lerp(g(0, 0, 1), g(1, 0, 1), u);
    float x11 = lerp(g(0, 1, 1), g(1, 1, 1), u);
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

float Noise::Fbm(float x, float y, float z, int octaves, float gain, int period, uint32_t seed)
{
    float sum = 0, amplitude = 1, norm = 0;
    for (int i = 0; i < octaves; ++i)
    {
        // Each octave gets its own seed, offset by 131 per octave, so an octave is not a rescaled
        // copy of the previous one.
        sum += amplitude * Gradient(x, y, z, period, seed + i * 131);
        norm += amplitude;
        amplitude *= gain;
        x *= 2;
        y *= 2;
        z *= 2;
        period *= 2;
    }
    // Dividing by the summed amplitudes normalises the sum, and 1.4 then scales it; with gain 0.5
    // and three octaves, norm is 1 + 0.5 + 0.25 = 1.75.
    return sum / norm * 1.4f;
}

float Noise::Cells(float x, float y, uint32_t seed, uint32_t* cellId, int period)
{
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    // The search covers the 3x3 block of cells around the point, keeping the smallest squared
    // distance.
    float best = 1e9f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            uint32_t cx = static_cast<uint32_t>(Wrap(ix + dx, period));
            uint32_t cy = static_cast<uint32_t>(Wrap(iy + dy, period));
            // Jitter is hashed from the wrapped cell coordinates but added to the unwrapped cell
            // position, so tiled copies share feature points; channels 1 and 2 give independent x
            // and y offsets.
            float px = ix + dx + Random01(cx, cy, 1, seed);
            float py = iy + dy + Random01(cx, cy, 2, seed);
            float d = (px - x) * (px - x) + (py - y) * (py - y);
            if (d < best)
            {
                best = d;
                // cellId is optional; when given, it receives a hash of the winning cell on
                // channel 3, which is independent of the jitter.
                if (cellId)
                    *cellId = Hash(cx, cy, 3, seed);
            }
        }
    // Distances are compared squared, and the root is taken once at the end.
    return std::sqrt(best);
}

} // namespace QuillonGL::AssetGen
