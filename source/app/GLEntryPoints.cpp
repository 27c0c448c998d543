#include "app/GLEntryPoints.h"

#include "platform/GL.h"
#include <GLFW/glfw3.h>

#include <cstring>

namespace QuillonGL
{

int glMajorVersion = 0;
int glMinorVersion = 0;

int LoadGLEntryPoints()
{
    // The entry points themselves are resolved lazily by the loader library on first call; what is left
    // to check here is that a context is current and answers queries.
    if (glfwGetCurrentContext() == nullptr || glfwGetProcAddress("glGetIntegerv") == nullptr)
        return -1;
    glGetIntegerv(GL_MAJOR_VERSION, &glMajorVersion);
    glGetIntegerv(GL_MINOR_VERSION, &glMinorVersion);
    return glMajorVersion < 3 ? -1 : 0;
}

bool IsExtensionSupported(const char* name)
{
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const char* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        if (extension != nullptr && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

} // namespace QuillonGL
