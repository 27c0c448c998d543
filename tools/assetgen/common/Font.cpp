/*
 * Renders text with stb_truetype. Load reads the whole font file into data and initialises info
 * from it, and stb_truetype keeps pointing into that buffer. Text is decoded from UTF-8 into
 * codepoints, and glyph advances, kerning and tracking move a pen along the line. Draw rasterises
 * each glyph at the pen's subpixel position and merges it by maximum into one channel of the
 * image. Until Load succeeds, the metrics return 0 and drawing does nothing.
 */
#include "common/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace QuillonGL::AssetGen
{

std::string FontPath(const std::string& fileName)
{
    return "/usr/share/fonts/truetype/dejavu/" + fileName;
}

namespace
{
// Lenient UTF-8 decoding: the lead byte gives its payload bits and the count of continuation
// bytes, and each continuation byte adds six bits. For example, C3 A9 becomes (0x03 << 6) | 0x29 =
// 0xE9. Nothing is validated, and a sequence cut short at the end of the text is kept as it is.
std::vector<int> Codepoints(const std::string& text)
{
    std::vector<int> out;
    for (size_t i = 0; i < text.size();)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int cp = c, extra = 0;
        if (c >= 0xF0)
            cp = c & 0x07, extra = 3;
        else if (c >= 0xE0)
            cp = c & 0x0F, extra = 2;
        else if (c >= 0xC0)
            cp = c & 0x1F, extra = 1;
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}
} // namespace

bool Font::Load(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    // The buffer must not change after InitFont, because info refers into it.
    data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Offset of the first font in the file, so a font collection yields its first face.
    loaded =
        !data.empty() && stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) != 0;
    return loaded;
}

float Font::Ascent(float pixelHeight) const
{
    if (!loaded)
        return 0;
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Font units times the scale that fits ascent minus descent into pixelHeight.
    return ascent * stbtt_ScaleForPixelHeight(&info, pixelHeight);
}

float Font::Descent(float pixelHeight) const
{
    if (!loaded)
        return 0;
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    return descent * stbtt_ScaleForPixelHeight(&info, pixelHeight);
}

float Font::Measure(const std::string& text, float pixelHeight, float tracking) const
{
    if (!loaded)
        return 0;
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    std::vector<int> cps = Codepoints(text);
    float width = 0;
    for (size_t i = 0; i < cps.size(); ++i)
    {
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&info, cps[i], &advance, &bearing);
        width += advance * scale;
        // Kerning and tracking are added only between letters, not after the last one. For
        // example, three letters with tracking 2 add 4 pixels.
        if (i + 1 < cps.size())
            width += stbtt_GetCodepointKernAdvance(&info, cps[i], cps[i + 1]) * scale + tracking;
    }
    return width;
}

void Font::Draw(Image& target, const std::string& text, float x, float baselineY, float pixelHeight,
                float tracking, int channel) const
{
    if (!loaded)
        return;
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    std::vector<int> cps = Codepoints(text);
    std::vector<unsigned char> glyph;
    for (size_t i = 0; i < cps.size(); ++i)
    {
        // The pen is split into whole and fractional pixels; the fraction becomes the rasteriser's
        // subpixel shift, and the whole part places the bitmap.
        float baseX = std::floor(x), baseY = std::floor(baselineY);
        float shiftX = x - baseX, shiftY = baselineY - baseY;
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(&info, cps[i], scale, scale, shiftX, shiftY, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        if (w > 0 && h > 0)
        {
            glyph.assign(static_cast<size_t>(w) * h, 0);
            stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), w, h, w, scale, scale, shiftX, shiftY,
                                              cps[i]);
            for (int gy = 0; gy < h; ++gy)
                for (int gx = 0; gx < w; ++gx)
                {
                    // x0 and y0 are the glyph box in stb's y-down coordinates relative to the pen,
                    // so negative y0 lies above the baseline.
                    int px = static_cast<int>(baseX) + x0 + gx, py = static_cast<int>(baseY) + y0 + gy;
                    if (px < 0 || py < 0 || px >= target.width || py >= target.height)
                        continue;
                    float& dst = target.At(px, py)[channel];
                    // Taking the maximum rather than adding keeps overlapping glyphs and repeated
                    // draws at or below full coverage.
                    dst = std::max(dst, glyph[static_cast<size_t>(gy) * w + gx] / 255.0f);
                }
        }
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&info, cps[i], &advance, &bearing);
        x += advance * scale;
        if (i + 1 < cps.size())
            x += stbtt_GetCodepointKernAdvance(&info, cps[i], cps[i + 1]) * scale + tracking;
    }
}

void Font::DrawCentred(Image& target, const std::string& text, float centreX, float baselineY,
                       float pixelHeight, float tracking, int channel) const
{
    // Measure and Draw advance by the same rules, so the text's width is split evenly around
    // centreX.
    Draw(target, text, centreX - Measure(text, pixelHeight, tracking) * 0.5f, baselineY, pixelHeight,
         tracking, channel);
}

} // namespace QuillonGL::AssetGen
