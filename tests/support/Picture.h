#pragma once

#include <cstdint>
#include <vector>

namespace QuillonGL::Testing
{

// A frame read back from the bound framebuffer as RGBA8, bottom row first, with the measures the scene
// tests take of it (colour channels only; alpha is ignored).
struct Picture
{
    std::vector<uint8_t> rgba;
    int width = 0;
    int height = 0;

    // The brightest channel value in the rectangle [x0, x1) x [y0, y1), or in the whole frame.
    int Brightest(int x0, int y0, int x1, int y1) const;
    int Brightest() const { return Brightest(0, 0, width, height); }
    // How many pixels have a channel above `threshold`.
    int LitPixels(int threshold) const;
};

// The GL fixture's whole default framebuffer.
Picture ReadPicture();

} // namespace QuillonGL::Testing
