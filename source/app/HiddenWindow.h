#pragma once

struct GLFWwindow;

namespace QuillonGL
{

// Opens an invisible, not fullscreen window with a current GL 4.3 core context, for drawing off screen
// (tests, benchmarks, tools). GLFW must be initialised. Returns null when no such context can be had.
GLFWwindow* OpenHiddenWindow(int width, int height, const char* title, int samples = 0);

} // namespace QuillonGL
