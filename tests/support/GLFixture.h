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

// Drains the GL error queue and returns the first error, or 0.
unsigned int FirstGLError();

} // namespace QuillonGL::Testing
