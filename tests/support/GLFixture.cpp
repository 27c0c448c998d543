#include "support/GLFixture.h"

#include "app/HiddenWindow.h"

#include <GLFW/glfw3.h>
#include <epoxy/gl.h>

#include <chrono>
#include <string>
#include <thread>

namespace QuillonGL::Testing
{

GLFWwindow* GLTest::window = nullptr;

namespace
{
// What the window system said when the context could not be made, for the failure message.
std::string lastWindowError;

void RecordWindowError(int code, const char* description)
{
    lastWindowError = std::to_string(code) + ": " + (description ? description : "");
}
} // namespace

void GLTest::SetUpTestSuite()
{
    if (window != nullptr)
        return;
    glfwSetErrorCallback(RecordWindowError);
    // On a busy shared machine the display now and then refuses a connection for a moment: try again,
    // bounded, before calling the context missing.
    for (int attempt = 0; attempt < 20 && window == nullptr; ++attempt)
    {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (glfwInit())
            window = OpenHiddenWindow(width, height, "test");
        if (window == nullptr)
            glfwTerminate();
    }
}

void GLTest::TearDownTestSuite()
{
    if (window != nullptr)
        glfwDestroyWindow(window);
    window = nullptr;
    glfwTerminate();
}

void GLTest::SetUp()
{
    ASSERT_NE(window, nullptr) << "no GL 4.3 core context (is there a display?) " << lastWindowError;
    glfwMakeContextCurrent(window);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    FirstGLError();
}

std::vector<uint8_t> ReadPixels(int x, int y, int width, int height)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int TextureLevelParameter(unsigned int bindingTarget, unsigned int texture, unsigned int image,
                          unsigned int parameter)
{
    glBindTexture(bindingTarget, texture);
    GLint value = -1;
    glGetTexLevelParameteriv(image, 0, parameter, &value);
    glBindTexture(bindingTarget, 0);
    return value;
}

unsigned int FirstGLError()
{
    GLenum first = GL_NO_ERROR;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        if (first == GL_NO_ERROR)
            first = e;
    return first;
}

} // namespace QuillonGL::Testing
