#pragma once

#include <cstdint>
#include <vector>

namespace QuillonGL
{

class CapturedFrame;

// The film options' filter: pictures drawn at a whole multiple of the output size are averaged in linear
// light, each output pixel taking the mean of the block of pixels it covers (a box filter: with a whole
// ratio every drawn pixel lies inside exactly one output pixel, so it is the pixel's area average, and
// unlike a sharper windowed filter it cannot ring around the show's bright edges), and any number of such
// pictures, the instants of one exposure, weigh alike. The show's pixels are sRGB-encoded, so they are
// decoded before averaging and encoded again after, which keeps a thin bright line as bright as it was
// instead of darkening it as averaging the encoded values would.
class FrameAccumulator
{
public:
    // Starts an empty output picture of width x height.
    void Start(int width, int height);
    // Adds one picture whose sides are the same whole multiple of the output's, the same multiple for every
    // picture since Start; false when they are not.
    bool Add(const CapturedFrame& picture);
    // The mean of the pictures added since Start, encoded to 8-bit sRGB.
    void Resolve(CapturedFrame& picture) const;

    // The sRGB transfer: an 8-bit value to linear light (0..1), and linear light to the nearest 8-bit value.
    static float ToLinear(uint8_t value);
    static uint8_t FromLinear(float linear);

    int width = 0;
    int height = 0;
    int added = 0;

private:
    // Linear-light sums, three a pixel, and how many drawn pixels each output pixel has summed.
    std::vector<float> sums;
    int factor = 0;
};

} // namespace QuillonGL
