/*
 * Turns sRGB bytes into linear light through a 256-entry table and sums each supersampled picture
 * into one float per output channel. The mean is turned back into bytes by a binary search among
 * decision thresholds. Start has to come before Add, and Resolve reads whatever Add has summed
 * since the last Start.
 */
#include "FrameAccumulator.h"

#include "demo/CapturedFrame.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace QuillonGL
{

namespace
{

double DecodeSrgb(double encoded)
{
    // The standard sRGB decoding: a linear segment up to 0.04045, and a 2.4 power curve above it.
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

const std::array<float, 256>& DecodeTable()
{
    // Built once on first use; C++ makes the initialisation of a function-local static happen
    // exactly once, even across threads.
    static const std::array<float, 256> table = []
    {
        std::array<float, 256> values{};
        for (int v = 0; v < 256; ++v)
            values[v] = float(DecodeSrgb(v / 255.0));
        return values;
    }();
    return table;
}

// The linear light where the encoded value crosses from v - 1 to v (its halfway point, v - 0.5), so that
// encoding is a search among these and rounds exactly as the formula would.
const std::array<float, 256>& EncodeThresholds()
{
    static const std::array<float, 256> table = []
    {
        std::array<float, 256> values{};
        values[0] = -1.0f;
        for (int v = 1; v < 256; ++v)
            values[v] = float(DecodeSrgb((v - 0.5) / 255.0));
        return values;
    }();
    return table;
}

} // namespace

float FrameAccumulator::ToLinear(uint8_t value)
{
    return DecodeTable()[value];
}

uint8_t FrameAccumulator::FromLinear(float linear)
{
    const std::array<float, 256>& thresholds = EncodeThresholds();
    // The last threshold at or below `linear`.
    return uint8_t(std::upper_bound(thresholds.begin() + 1, thresholds.end(), linear) - thresholds.begin() -
                   1);
}

void FrameAccumulator::Start(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    added = 0;
    factor = 0;
    sums.assign(size_t(width) * size_t(height) * 3, 0.0f);
}

bool FrameAccumulator::Add(const CapturedFrame& picture)
{
    // Rejects use before Start, sides that are not whole multiples, unequal ratios on the two
    // sides, and a ratio different from the first picture's. For example, a 3840x2160 picture on a
    // 1920x1080 output gives factor 2.
    if (width <= 0 || height <= 0 || picture.width % width != 0 || picture.height % height != 0 ||
        picture.width / width != picture.height / height || picture.width < width ||
        (factor != 0 && picture.width / width != factor))
        return false;
    factor = picture.width / width;
    const std::array<float, 256>& linear = DecodeTable();
    for (int y = 0; y < picture.height; ++y)
    {
        const uint8_t* in = &picture.rgb[size_t(y) * size_t(picture.width) * 3];
        // Drawn row y adds into output row y / factor, so with factor 2 rows 0 and 1 both land in
        // output row 0.
        float* pixel = &sums[size_t(y / factor) * size_t(width) * 3];
        // For each output pixel the inner loop takes `factor` adjacent drawn pixels, so `in` walks
        // the whole drawn row exactly once.
        for (int x = 0; x < width; ++x, pixel += 3)
            for (int k = 0; k < factor; ++k, in += 3)
            {
                pixel[0] += linear[in[0]];
                pixel[1] += linear[in[1]];
                pixel[2] += linear[in[2]];
            }
    }
    ++added;
    return true;
}

void FrameAccumulator::Resolve(CapturedFrame& picture) const
{
    picture.Resize(width, height);
    // Each output value holds added × factor² samples; four instants at factor 2 divide by 16.
    // With nothing added the result is black.
    const float scale = added > 0 ? 1.0f / float(added * factor * factor) : 0.0f;
    for (size_t i = 0; i < sums.size(); ++i)
        picture.rgb[i] = FromLinear(sums[i] * scale);
}

} // namespace QuillonGL
