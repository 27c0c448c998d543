/*
 * Measures a frame read back from the fixture's default framebuffer: the brightest colour channel
 * in a rectangle, and how many pixels are lit. Each pixel takes four bytes, and alpha is skipped.
 */
#include "support/Picture.h"

#include "support/GLFixture.h"

#include <algorithm>

namespace QuillonGL::Testing
{

int Picture::Brightest(int x0, int y0, int x1, int y1) const
{
    int best = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c)
                best = std::max(best, int(rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)]));
    return best;
}

int Picture::LitPixels(int threshold) const
{
    int lit = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        lit += std::max({rgba[i], rgba[i + 1], rgba[i + 2]}) > threshold ? 1 : 0;
    return lit;
}

Picture ReadPicture()
{
    return Picture{ReadPixels(0, 0, GLTest::width, GLTest::height), GLTest::width, GLTest::height};
}

} // namespace QuillonGL::Testing
