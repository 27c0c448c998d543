#pragma once

#include <string>
#include <vector>

namespace QuillonGL::AssetGen
{

// A picture being painted: linear float channels in [0, 1], row 0 at the top, as the files store it.
class Image
{
public:
    Image() = default;
    Image(int width, int height, int channels);

    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<float> pixels;

    float* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }
    const float* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }

    // Bilinear sample at pixel-centre coordinates u, v in [0, 1]; wraps when asked, clamps otherwise.
    void Sample(float u, float v, float* out, bool wrap = false) const;
    void FlipVertical();
    // Separable box blur run three times (close to a Gaussian); wrap keeps tiling pictures seamless.
    void Blur(int radius, bool wrap = false);

    // Both writers round to 8 bits and report whether the file was written.
    bool WritePng(const std::string& path) const;
    bool WriteJpg(const std::string& path, int quality = 92) const;
    // Uncompressed, 24 bits a pixel for 3 channels.
    bool WriteBmp(const std::string& path) const;

private:
    std::vector<unsigned char> Quantised() const;
};

} // namespace QuillonGL::AssetGen
