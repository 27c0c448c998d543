// Browser back-end of the GL entry points: the WebGL 2 context's version and extensions (the float and 16-bit
// targets the show renders into are switched on here), and no debug output.
#include "platform/GL.h"
#include "platform/GLEntryPoints.h"

#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace QuillonGL
{

int glMajorVersion = 0;
int glMinorVersion = 0;

int LoadGLEntryPoints()
{
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    if (glfwGetCurrentContext() == nullptr || context == 0)
        return -1;
    glGetIntegerv(GL_MAJOR_VERSION, &glMajorVersion);
    glGetIntegerv(GL_MINOR_VERSION, &glMinorVersion);
    // Rendering into float targets, and blending into them, are extensions in WebGL 2.
    emscripten_webgl_enable_extension(context, "EXT_color_buffer_float");
    emscripten_webgl_enable_extension(context, "EXT_float_blend");
    WebGL::norm16Targets = emscripten_webgl_enable_extension(context, "EXT_texture_norm16");
    return glMajorVersion < 3 ? -1 : 0;
}

bool IsExtensionSupported(const char* name)
{
    // The browser names its extensions without the "GL_" the desktop puts in front.
    return EM_ASM_INT(
               {
                   const name = UTF8ToString($0).replace(/ ^GL_ /, "");
                   const gl = Module.ctx;
                   return gl && gl.getSupportedExtensions().indexOf(name) >= 0 ? 1 : 0;
               },
               name) != 0;
}

bool InstallDebugOutput(DebugOutputCallback, const void*)
{
    return false;
}

} // namespace QuillonGL
