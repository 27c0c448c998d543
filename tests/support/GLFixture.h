#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct GLFWwindow;

namespace QuillonGL::Testing
{

// A hidden window with a GL 4.3 core context, opened once per test suite and current during each test.
// Default framebuffer 320x180.
class GLTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static GLFWwindow* window;
    static constexpr int width = 320;
    static constexpr int height = 180;
};

// RGBA8 pixels of the bound read framebuffer, bottom row first.
std::vector<uint8_t> ReadPixels(int x, int y, int width, int height);

// A level-0 parameter of one image of `texture` (the texture itself, or one cube face), read with the
// texture bound to `bindingTarget` and left unbound after; -1 when the query fails.
int TextureLevelParameter(unsigned int bindingTarget, unsigned int texture, unsigned int image,
                          unsigned int parameter);

// Drains the GL error queue and returns the first error, or 0.
unsigned int FirstGLError();

} // namespace QuillonGL::Testing
