/*
 * Holds an interleaved float raster and offers the operations the generators need on it: bilinear
 * sampling with wrap or clamp addressing, a vertical flip, a three-pass separable box blur, and
 * export to PNG, JPEG or BMP through stb_image_write. Pixels are stored row-major with channels
 * interleaved, so channel c of pixel (x, y) sits at index (y*width + x)*channels + c, and every
 * method relies on that layout. All three writers go through one quantisation step that clamps
 * each float to [0, 1] and rounds it to a byte, so out-of-range values painted earlier are clipped
 * only at export.
 */
#include "common/Image.h"

#include <algorithm>
#include <cmath>
#include <stb_image_write.h>

namespace QuillonGL::AssetGen
{

// Every channel starts at zero; the size product is formed in size_t so a large picture does not
// overflow int.
Image::Image(int width, int height, int channels)
    : width(width), height(height), channels(channels),
      pixels(static_cast<size_t>(width) * height * channels, 0.0f)
{
}

void Image::Sample(float u, float v, float* out, bool wrap) const
{
    // Shifting by half a pixel puts integer positions on pixel centres: with width 4, u = 0.375
    // gives fx = 1.0, so the sample is exactly pixel 1 with tx = 0.
    float fx = u * width - 0.5f;
    float fy = v * height - 0.5f;
    int x0 = static_cast<int>(std::floor(fx));
    int y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0;
    float ty = fy - y0;
    // Wrapping uses a double modulo so negative indices land in range, e.g. -1 with n = 4 becomes
    // 3; clamping repeats the edge pixel instead.
    auto fix = [wrap](int i, int n) { return wrap ? ((i % n) + n) % n : std::clamp(i, 0, n - 1); };
    int xa = fix(x0, width), xb = fix(x0 + 1, width);
    int ya = fix(y0, height), yb = fix(y0 + 1, height);
    for (int c = 0; c < channels; ++c)
    {
        float top = At(xa, ya)[c] * (1 - tx) + At(xb, ya)[c] * tx;
        float bottom = At(xa, yb)[c] * (1 - tx) + At(xb, yb)[c] * tx;
        out[c] = top * (1 - ty) + bottom * ty;
    }
}

void Image::FlipVertical()
{
    size_t row = static_cast<size_t>(width) * channels;
    // Swaps row y with its mirror row over the top half only; with an odd height the middle row
    // stays put.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                         pixels.begin() + (height - 1 - y) * row);
}

namespace
{
// One box pass along a line of n samples spaced by stride.
void BoxLine(float* line, int n, int stride, int radius, bool wrap, std::vector<float>& scratch)
{
    // Results go to scratch first because the running sum still reads original samples ahead of
    // the current one; writing in place would feed blurred values back in.
    scratch.resize(n);
    auto at = [&](int i)
    {
        i = wrap ? ((i % n) + n) % n : std::clamp(i, 0, n - 1);
        return line[static_cast<size_t>(i) * stride];
    };
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += at(i);
    float inv = 1.0f / (2 * radius + 1);
    for (int i = 0; i < n; ++i)
    {
        scratch[i] = sum * inv;
        // Sliding window: add the sample entering on the right and drop the one leaving on the
        // left, so each output costs the same whatever the radius.
        sum += at(i + radius + 1) - at(i - radius);
    }
    for (int i = 0; i < n; ++i)
        line[static_cast<size_t>(i) * stride] = scratch[i];
}
} // namespace

void Image::Blur(int radius, bool wrap)
{
    // A zero or negative radius leaves the picture untouched.
    if (radius <= 0)
        return;
    std::vector<float> scratch;
    // For each channel, rows are blurred before columns, and this is repeated three times; a
    // column's stride is a whole row of interleaved floats.
    for (int pass = 0; pass < 3; ++pass)
        for (int c = 0; c < channels; ++c)
        {
            for (int y = 0; y < height; ++y)
                BoxLine(&pixels[(static_cast<size_t>(y) * width) * channels + c], width, channels, radius,
                        wrap, scratch);
            for (int x = 0; x < width; ++x)
                BoxLine(&pixels[static_cast<size_t>(x) * channels + c], height, width * channels, radius,
                        wrap, scratch);
        }
}

std::vector<unsigned char> Image::Quantised() const
{
    std::vector<unsigned char> bytes(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
        bytes[i] = static_cast<unsigned char>(std::clamp(pixels[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    return bytes;
}

bool Image::WritePng(const std::string& path) const
{
    std::vector<unsigned char> bytes = Quantised();
    // Rows are tightly packed, so the stride is width*channels bytes; stb returns zero on failure.
    return stbi_write_png(path.c_str(), width, height, channels, bytes.data(), width * channels) != 0;
}

bool Image::WriteJpg(const std::string& path, int quality) const
{
    std::vector<unsigned char> bytes = Quantised();
    return stbi_write_jpg(path.c_str(), width, height, channels, bytes.data(), quality) != 0;
}

bool Image::WriteBmp(const std::string& path) const
{
    std::vector<unsigned char> bytes = Quantised();
    return stbi_write_bmp(path.c_str(), width, height, channels, bytes.data()) != 0;
}

} // namespace QuillonGL::AssetGen
