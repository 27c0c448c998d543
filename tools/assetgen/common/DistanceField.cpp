/*
 * Computes signed distance fields from coverage masks using an exact separable squared Euclidean
 * distance transform: a pass over the columns, then a pass over the rows. SquaredDistanceTo runs
 * that transform toward either the inside pixels or the outside pixels. FromCoverage runs both,
 * turns the results into distances measured to a half-pixel edge, and replaces values within one
 * pixel of the edge with values derived from the pixel's own coverage.
 */
#include "common/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QuillonGL::AssetGen
{

namespace
{
// Exact squared Euclidean distance transform of one line (lower envelope of parabolas).
void Transform1D(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z)
{
    // v holds the positions of the parabolas on the lower envelope and z the boundaries between
    // them; k indexes the rightmost parabola kept so far.
    v.assign(n, 0);
    z.assign(n + 1, 0);
    int k = 0;
    // Sentinel bounds so that the first parabola covers the whole line.
    z[0] = -1e30f;
    z[1] = 1e30f;
    auto intersect = [&](int q, int p)
    { return ((f[q] + float(q) * q) - (f[p] + float(p) * p)) / (2.0f * q - 2.0f * p); };
    for (int q = 1; q < n; ++q)
    {
        float s = intersect(q, v[k]);
        // While the new parabola meets the envelope left of the last boundary, the last parabola
        // is hidden and is removed.
        while (s <= z[k])
        {
            --k;
            s = intersect(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e30f;
    }
    k = 0;
    for (int q = 0; q < n; ++q)
    {
        // The boundaries increase from left to right, so a single forward sweep finds the covering
        // parabola for each q.
        while (z[k + 1] < q)
            ++k;
        d[q] = float(q - v[k]) * (q - v[k]) + f[v[k]];
    }
}

std::vector<float> SquaredDistanceTo(const Image& mask, int channel, bool inside)
{
    int w = mask.width, h = mask.height;
    std::vector<float> grid(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            bool in = mask.At(x, y)[channel] >= 0.5f;
            // Target pixels start at 0 and all others at 1e20, which acts as infinity while
            // keeping the arithmetic finite. A mask with no target pixels leaves every value near
            // 1e20.
            grid[static_cast<size_t>(y) * w + x] = (in == inside) ? 0.0f : 1e20f;
        }
    std::vector<float> line(std::max(w, h)), out(std::max(w, h));
    std::vector<int> v;
    std::vector<float> z;
    for (int x = 0; x < w; ++x)
    {
        for (int y = 0; y < h; ++y)
            line[y] = grid[static_cast<size_t>(y) * w + x];
        Transform1D(line.data(), out.data(), h, v, z);
        for (int y = 0; y < h; ++y)
            grid[static_cast<size_t>(y) * w + x] = out[y];
    }
    for (int y = 0; y < h; ++y)
    {
        // Rows are contiguous, so this pass reads the grid in place, while the column pass above
        // copies each column into line first.
        Transform1D(&grid[static_cast<size_t>(y) * w], out.data(), w, v, z);
        std::copy(out.begin(), out.begin() + w, grid.begin() + static_cast<size_t>(y) * w);
    }
    return grid;
}
} // namespace

Image DistanceField::FromCoverage(const Image& mask, int channel)
{
    std::vector<float> toInside = SquaredDistanceTo(mask, channel, true);
    std::vector<float> toOutside = SquaredDistanceTo(mask, channel, false);
    Image field(mask.width, mask.height, 1);
    for (size_t i = 0; i < field.pixels.size(); ++i)
    {
        float c = mask.pixels[i * mask.channels + channel];
        // Whole-pixel distances, refined by the coverage of the pixels right at the edge.
        float d = toInside[i] > 0 ? std::sqrt(toInside[i]) - 0.5f : 0.5f - std::sqrt(toOutside[i]);
        // Partly covered pixels near the edge use their coverage instead; for example, c = 0.7
        // gives -0.2.
        if (c > 0.0f && c < 1.0f && std::fabs(d) <= 1.0f)
            d = 0.5f - c;
        field.pixels[i] = d;
    }
    return field;
}

} // namespace QuillonGL::AssetGen
