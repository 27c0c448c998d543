// Desktop back-end of the small platform differences: OpenGL 4.3 core takes the show's shaders as written,
// the frame loop blocks until the show ends, and the window manager sizes the window.
#include "platform/MainLoop.h"
#include "platform/ShaderDialect.h"
#include "platform/WindowSize.h"

namespace QuillonGL
{

std::string ShaderSourceForPlatform(const std::string& source)
{
    return source;
}

void FollowWindowSize(GLFWwindow*) {}

void RunMainLoop(std::function<bool()> frame, std::function<void()> finish)
{
    while (frame())
    {
    }
    finish();
}

} // namespace QuillonGL
