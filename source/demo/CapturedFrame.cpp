#include "demo/CapturedFrame.h"

#include "platform/GL.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace QuillonGL
{

namespace
{

void AppendBytes(void* context, void* data, int size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    static_cast<std::vector<uint8_t>*>(context)->insert(static_cast<std::vector<uint8_t>*>(context)->end(),
                                                        bytes, bytes + size);
}

} // namespace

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
    std::vector<uint8_t> bytes;
    if (stbi_write_png_to_func(AppendBytes, &bytes, width, height, 3, rgb.data(), width * 3) == 0)
    {
        error = "cannot encode " + path;
        return false;
    }
    // Written under a name of its own and then renamed, so that a run killed mid-write leaves no half
    // picture under a frame's name: whoever resumes the sequence takes every frame file present as done.
    const std::string partial = path + "." + std::to_string(getpid()) + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr)
    {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // A full disk shows up in the write, the flush or the close.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = written && std::fflush(file) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed)
    {
        error = "cannot write " + path + ": " + std::strerror(written && flushed ? errno : writeError);
        std::remove(partial.c_str());
        return false;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0)
    {
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

} // namespace QuillonGL
