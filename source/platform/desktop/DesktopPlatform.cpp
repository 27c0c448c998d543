// Desktop back-end of the small platform differences: OpenGL 4.3 core takes the show's shaders as written,
// the frame loop blocks until the show ends, and the window manager sizes the window. Needs GLFW.
#include "platform/MainLoop.h"
#include "platform/ShaderDialect.h"
#include "platform/WindowSize.h"

#include <GLFW/glfw3.h>

namespace QuillonGL
{

std::string ShaderSourceForPlatform(const std::string& source)
{
    return source;
}

void FollowWindowSize(GLFWwindow*) {}

void HidePointer(GLFWwindow* window)
{
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
}

void ShowingTime(double) {}

const char* WindowSystemError()
{
    const char* reason = nullptr;
    glfwGetError(&reason);
    return reason;
}

void RunMainLoop(std::function<bool()> frame, std::function<void()> finish)
{
    while (frame())
    {
    }
    finish();
}

} // namespace QuillonGL
