// Browser back-end of the small platform differences: shaders rewritten for GLSL ES 3.00, the frame loop
// handed to the browser (one frame per animation frame), the canvas kept at the page's size, the portable
// FFT, and rand() drawing the desktop's numbers. Needs emscripten's GLFW (-sUSE_GLFW=3).
#include "platform/MainLoop.h"
#include "platform/PortableRandom.h"
#include "platform/RandomState.h"
#include "platform/RealFFT.h"
#include "platform/ShaderDialect.h"
#include "platform/WindowSize.h"

#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <utility>

namespace QuillonGL
{

std::string ShaderSourceForPlatform(const std::string& source)
{
    return AsGLSLES300(source);
}

namespace
{

std::function<bool()> loopFrame;
std::function<void()> loopFinish;

void LoopStep()
{
    if (loopFrame())
        return;
    emscripten_cancel_main_loop();
    // Both may be destroyed only once neither runs any more.
    std::function<void()> finish = std::move(loopFinish);
    loopFrame = nullptr;
    finish();
    // The page says the show has ended, in place of the closed window.
    EM_ASM({
        if (Module.onShowEnded)
            Module.onShowEnded();
    });
}

} // namespace

void RunMainLoop(std::function<bool()> frame, std::function<void()> finish)
{
    loopFrame = std::move(frame);
    loopFinish = std::move(finish);
    // Paced by the browser's animation frames; does not return.
    emscripten_set_main_loop(LoopStep, 0, true);
}

namespace
{

GLFWwindow* followed = nullptr;

void MatchPageSize()
{
    const int width = EM_ASM_INT({ return window.innerWidth; });
    const int height = EM_ASM_INT({ return window.innerHeight; });
    int current[2] = {};
    glfwGetWindowSize(followed, &current[0], &current[1]);
    if (width > 0 && height > 0 && (width != current[0] || height != current[1]))
        glfwSetWindowSize(followed, width, height);
}

EM_BOOL PageResized(int, const EmscriptenUiEvent*, void*)
{
    MatchPageSize();
    return EM_FALSE;
}

} // namespace

void FollowWindowSize(GLFWwindow* window)
{
    // A page that asked for a fixed size (a still) keeps it.
    if (EM_ASM_INT({ return Module.fixedCanvasSize ? 1 : 0; }) != 0)
        return;
    followed = window;
    MatchPageSize();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, PageResized);
}

void HidePointer(GLFWwindow*) {}

void ShowingTime(double showTime)
{
    EM_ASM({ Module.showTime = $0; }, showTime);
}

const char* WindowSystemError()
{
    return nullptr;
}

void RealFFT1024(const float* input, float* bins)
{
    PortableRealFFT1024(input, bins);
}

namespace
{

PortableRandom& Generator()
{
    static PortableRandom generator;
    return generator;
}

} // namespace

static_assert(sizeof(PortableRandom) <= 128, "RandomState keeps the generator in 128 bytes");

void RandomState::Save()
{
    std::memcpy(bytes, &Generator(), sizeof(PortableRandom));
    saved = true;
}

void RandomState::Restore() const
{
    if (saved)
        std::memcpy(&Generator(), bytes, sizeof(PortableRandom));
}

} // namespace QuillonGL

// Replaces the C library's: the show never seeds, so srand is not needed.
extern "C" int rand(void)
{
    return QuillonGL::Generator().Next();
}
