/*
 * Helpers for scene tests. They advance a scene's clock in fixed steps, check that shader pairs
 * build silently, and read the test window back as RGBA bytes to ask about its rectangles. Pixel
 * lookups index rows by the fixture's width, so a picture must be the size of the window.
 */
#include "support/SceneChecks.h"

#include "core/Shader.h"
#include "scenes/Scene.h"
#include "support/GLFixture.h"
#include "support/OutputCapture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace QuillonGL::Testing
{

void RunUntil(Scene& scene, float until, float frame)
{
    // Stops once the clock is within half a frame of `until`, so float drift never adds an extra
    // step: from 0 to 1 s at 1/60 this makes 60 updates.
    while (scene.time + 0.5f * frame < until)
        scene.Update(frame);
}

void ExpectProgramsBuildSilently(std::initializer_list<const char*> stems)
{
    for (const char* stem : stems)
    {
        SCOPED_TRACE(stem);
        const std::string vs = std::string(stem) + ".vs";
        const std::string fs = std::string(stem) + ".fs";
        unsigned int id = 0;
        // The Shader is a temporary and only its ID is kept; any build report on standard output
        // fails the empty-string check.
        EXPECT_EQ(CaptureStdout([&] { id = Shader(vs.c_str(), fs.c_str()).ID; }), "");
        GLint linked = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
    }
}

Picture Picture::Read()
{
    return Picture{ReadPixels(0, 0, GLTest::width, GLTest::height)};
}

const uint8_t* Picture::At(int x, int y) const
{
    // Rows are taken to be GLTest::width pixels wide, and (0, 0) is the bottom-left pixel, as
    // glReadPixels returns it.
    return &rgba[(size_t(y) * GLTest::width + x) * 4];
}

int Picture::Brightest(int x0, int y0, int x1, int y1) const
{
    int best = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            best = std::max({best, int(At(x, y)[0]), int(At(x, y)[1]), int(At(x, y)[2])});
    return best;
}

// Calls `test` once per pixel with its red, green and blue values; a 10 x 4 rectangle makes 40
// calls.
int Picture::Count(int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& test) const
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += test(At(x, y)[0], At(x, y)[1], At(x, y)[2]) ? 1 : 0;
    return count;
}

} // namespace QuillonGL::Testing
