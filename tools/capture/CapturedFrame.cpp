/*
 * Holds a picture as tightly packed 8-bit RGB rows with no row padding, and can flip it upside
 * down or save it as a PNG through stb_image_write.
 */
#include "CapturedFrame.h"

#include <stb_image_write.h>

#include <algorithm>

namespace QuillonGL
{

void CapturedFrame::Resize(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    // Resizing discards the old contents and turns every byte to zero, which is black.
    rgb.assign(size_t(width) * size_t(height) * 3, 0);
}

void CapturedFrame::FlipRows()
{
    const size_t stride = size_t(width) * 3;
    // Swaps rows from the outside in; the middle row of an odd height stays in place.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(rgb.begin() + top * stride, rgb.begin() + (top + 1) * stride,
                         rgb.begin() + bottom * stride);
}

bool CapturedFrame::WritePng(const std::string& path, std::string& error) const
{
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3)
    {
        error = "no picture to write to " + path;
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) == 0)
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace QuillonGL
