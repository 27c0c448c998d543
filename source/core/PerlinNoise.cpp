/*
 * Computes 3-D gradient noise from a 512-entry table made of two copies of one 256-entry
 * permutation. Noise floors the point to its lattice cell and hashes the cell's eight corners
 * through the table. Each corner's hash picks a gradient that is dotted with the point's offset
 * from that corner. The eight results are blended with a quintic fade on each axis and shifted
 * into 0..1. The constructor fills the table, and Noise only reads it.
 */
#include "core/PerlinNoise.h"

#include <cmath>

namespace QuillonGL
{

namespace
{

// The constructor copies this twice into `permutation`, so lookups up to index 511 stay inside the
// table.
const int referencePermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

double Fade(double t)
{
    // This is 6t^5 - 15t^4 + 10t^3: it gives 0 at 0, 1 at 1 and 0.5 at 0.5, with flat first and
    // second derivatives at both ends.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

double Lerp(double t, double a, double b)
{
    return a + t * (b - a);
}

// The lattice cell of one coordinate, wrapped to 0..255. Coordinates beyond the exactly representable
// integers (or not finite) carry no cell information; they fall into cell 0 instead of overflowing.
int Cell(double floored)
{
    // 9e15 is below 2^53, so the cast to long long below is exact. Written as a negated test, it
    // also sends NaN to cell 0, because every comparison with NaN is false.
    if (!(std::fabs(floored) < 9.0e15))
        return 0;
    // The mask works on the two's-complement value: -1 gives 255 and 256 gives 0, which gives the
    // period of 256.
    return static_cast<int>(static_cast<long long>(floored) & 255);
}

double Grad(int hash, double x, double y, double z)
{
    // The low four bits pick the axes and signs. For example h = 5 gives u = x and v = z, and bit
    // 0 is set, so the result is -x + z. Values 12 to 15 all take u = y, with v = x for 12 and 14.
    const int h = hash & 15;
    const double u = h < 8 ? x : y;
    const double v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

} // namespace

PerlinNoise::PerlinNoise()
{
    permutation.reserve(512);
    permutation.insert(permutation.end(), std::begin(referencePermutation), std::end(referencePermutation));
    // With the second copy, p[X + 1], p[A + 1] and p[AA + 1] never pass 511; A and AA are at most
    // 255 + 255 = 510.
    permutation.insert(permutation.end(), std::begin(referencePermutation), std::end(referencePermutation));
}

double PerlinNoise::Noise(double x, double y, double z) const
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const double fz = std::floor(z);
    // Negative cells wrap like positive ones: floor(-0.5) = -1 -> 255.
    const int X = Cell(fx);
    const int Y = Cell(fy);
    const int Z = Cell(fz);
    // From here on, x, y and z are offsets in [0, 1) inside the cell.
    x -= fx;
    y -= fy;
    z -= fz;
    const double u = Fade(x);
    const double v = Fade(y);
    const double w = Fade(z);

    const std::vector<int>& p = permutation;
    const int A = p[X] + Y;
    const int AA = p[A] + Z;
    const int AB = p[A + 1] + Z;
    const int B = p[X + 1] + Y;
    const int BA = p[B] + Z;
    const int BB = p[B + 1] + Z;

    // The corners are blended along x with u, then along y with v, and last along z with w.
    const double raw =
        Lerp(w,
             Lerp(v, Lerp(u, Grad(p[AA], x, y, z), Grad(p[BA], x - 1, y, z)),
                  Lerp(u, Grad(p[AB], x, y - 1, z), Grad(p[BB], x - 1, y - 1, z))),
             Lerp(v, Lerp(u, Grad(p[AA + 1], x, y, z - 1), Grad(p[BA + 1], x - 1, y, z - 1)),
                  Lerp(u, Grad(p[AB + 1], x, y - 1, z - 1), Grad(p[BB + 1], x - 1, y - 1, z - 1))));
    // At a lattice point every offset is 0, so each Grad returns 0, the fades are 0, and the
    // result is (0 + 1) * 0.5 = 0.5.
    return (raw + 1.0) * 0.5;
}

} // namespace QuillonGL
