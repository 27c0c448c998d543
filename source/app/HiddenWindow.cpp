/*
 * Opens the hidden GL 4.3 core, forward-compatible window used for drawing off screen. Resetting
 * the hints first keeps hints from earlier glfwWindowHint calls out of this context. When creation
 * fails, nothing is made current and null is returned.
 */
#include "app/HiddenWindow.h"

#include <GLFW/glfw3.h>

namespace QuillonGL
{

GLFWwindow* OpenHiddenWindow(int width, int height, const char* title, int samples)
{
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, samples);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(width, height, title, nullptr, nullptr);
    if (window != nullptr)
        glfwMakeContextCurrent(window);
    return window;
}

} // namespace QuillonGL
