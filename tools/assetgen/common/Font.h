#pragma once

#include "common/Image.h"

#include <stb_truetype.h>
#include <string>
#include <vector>

namespace QuillonGL::AssetGen
{

// A TrueType font read from a file; draws UTF-8 text as anti-aliased coverage.
class Font
{
public:
    // False when the file cannot be read or is not a font.
    bool Load(const std::string& path);

    float Ascent(float pixelHeight) const;
    float Descent(float pixelHeight) const; // negative: below the baseline
    // Advance width of the text in pixels; tracking adds that many pixels between letters.
    float Measure(const std::string& text, float pixelHeight, float tracking = 0) const;
    // Adds the text's coverage into channel `channel` of target (kept as the maximum), baseline at y.
    void Draw(Image& target, const std::string& text, float x, float baselineY, float pixelHeight,
              float tracking = 0, int channel = 0) const;
    // Same, centred horizontally on centreX.
    void DrawCentred(Image& target, const std::string& text, float centreX, float baselineY,
                     float pixelHeight, float tracking = 0, int channel = 0) const;

private:
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool loaded = false;
};

// The show's fonts, from the system's DejaVu folder.
std::string FontPath(const std::string& fileName);

} // namespace QuillonGL::AssetGen
