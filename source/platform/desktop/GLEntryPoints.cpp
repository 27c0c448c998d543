// Desktop back-end of the GL entry points: OpenGL 4.3 core through the epoxy loader, which resolves each call
// on first use; debug output through the GL 4.3 call or the older extension.
#include "platform/GLEntryPoints.h"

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

namespace
{

DebugOutputCallback debugOutput = nullptr;

void GLAPIENTRY DebugOutputTrampoline(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                      const GLchar* message, const void* userParam)
{
    debugOutput(source, type, id, severity, length, message, userParam);
}

} // namespace

bool InstallDebugOutput(DebugOutputCallback callback, const void* userParam)
{
    debugOutput = callback;
    if (glMajorVersion > 4 || (glMajorVersion == 4 && glMinorVersion >= 3))
        glDebugMessageCallback(DebugOutputTrampoline, userParam);
    else if (IsExtensionSupported("GL_ARB_debug_output"))
        glDebugMessageCallbackARB(DebugOutputTrampoline, userParam);
    else
        return false;
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    return true;
}

} // namespace QuillonGL
