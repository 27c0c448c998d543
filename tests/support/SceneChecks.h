#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace QuillonGL
{
class Scene;
}

namespace QuillonGL::Testing
{

// One frame of the show's usual rate.
constexpr float sixtieth = 1.0f / 60.0f;

// Updates `scene` a frame at a time until its clock reaches `until` (to within half a frame).
void RunUntil(Scene& scene, float until, float frame = sixtieth);

// Builds each "<stem>.vs" / "<stem>.fs" pair and expects no report on standard output and a linked program.
void ExpectProgramsBuildSilently(std::initializer_list<const char*> stems);

// The test window's picture read back, bottom row first, asked about rectangles [x0, x1) x [y0, y1) (y up).
struct Picture
{
    // Reads the whole test window from the bound read framebuffer.
    static Picture Read();
    const uint8_t* At(int x, int y) const;
    // The brightest colour channel in the rectangle.
    int Brightest(int x0, int y0, int x1, int y1) const;
    // How many pixels of the rectangle pass `test` (red, green, blue).
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& test) const;

    std::vector<uint8_t> rgba;
};

} // namespace QuillonGL::Testing
