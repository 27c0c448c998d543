#include "demo/CapturedFrame.h"

#include "platform/GL.h"

#include <stb_image_write.h>

#include <algorithm>

namespace QuillonGL
{

void CapturedFrame::Resize(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
    rgb.assign(size_t(width) * size_t(height) * 3, 0);
}

void CapturedFrame::ReadBackBuffer(int newWidth, int newHeight)
{
    Resize(newWidth, newHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glReadBuffer(GL_BACK);
    // Four channels: the one layout every GL reads back, WebGL 2 included; the alpha is dropped.
    rgba.resize(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (size_t texel = 0; texel < size_t(width) * size_t(height); ++texel)
        std::copy_n(rgba.begin() + texel * 4, 3, rgb.begin() + texel * 3);
    FlipRows();
}

void CapturedFrame::FlipRows()
{
    const size_t stride = size_t(width) * 3;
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
