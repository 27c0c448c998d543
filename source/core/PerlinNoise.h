#pragma once

#include <vector>

namespace QuillonGL
{

// Deterministic 3-D gradient noise over the reference permutation, in double precision, mapped to 0..1.
class PerlinNoise
{
public:
    PerlinNoise();

    // 0.5 at every lattice point; period 256 on each axis.
    double Noise(double x, double y, double z) const;

    std::vector<int> permutation;
};

} // namespace QuillonGL
