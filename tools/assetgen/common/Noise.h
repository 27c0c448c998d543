#pragma once

#include <cstdint>

namespace QuillonGL::AssetGen
{

// Deterministic noise for the generators: integer hashing only, so every run and machine agrees.
class Noise
{
public:
    // Gradient noise in about [-1, 1]; a period > 0 makes it tile with that many lattice cells.
    static float Gradient(float x, float y, float z, int period = 0, uint32_t seed = 0);
    // Sum of octaves, each twice the frequency and `gain` times the amplitude; result roughly in [-1, 1].
    static float Fbm(float x, float y, float z, int octaves, float gain = 0.5f, int period = 0,
                     uint32_t seed = 0);
    // Distance to the nearest jittered cell point in a unit lattice (cellular look), and that cell's id.
    static float Cells(float x, float y, uint32_t seed, uint32_t* cellId = nullptr, int period = 0);
    // Uniform values from integers, for scattering things reproducibly.
    static uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t seed = 0);
    static float Random01(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t seed = 0);
};

} // namespace QuillonGL::AssetGen
