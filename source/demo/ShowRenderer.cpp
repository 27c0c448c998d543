#include "demo/ShowRenderer.h"

#include "app/HiddenWindow.h"
#include "demo/CapturedFrame.h"
#include "demo/DemoOne.h"
#include "platform/AudioOutput.h"
#include "platform/GLEntryPoints.h"

#include "platform/GL.h"
#include <GLFW/glfw3.h>

#include <cstdio>

namespace QuillonGL
{

namespace
{

std::string SizeText(int width, int height)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%dx%d", width, height);
    return text;
}

} // namespace

ShowRenderer::~ShowRenderer()
{
    Close();
}

bool ShowRenderer::Open(int width, int height, std::string& error)
{
    if (!glfwInit())
    {
        error = "cannot start GLFW: no display? (scripts/with-display runs a command under Xvfb)";
        return false;
    }
    glfwStarted = true;

    demo = new DemoOne();
    // Frames are only ever stepped forward here.
    demo->seekable = false;
    // The shell fills the settings this way before it opens its window; only the size and the
    // windowed mode differ here.
    demo->Init(width, height, false);
    demo->settings.windowWidth = width;
    demo->settings.windowHeight = height;

    window = OpenHiddenWindow(width, height, demo->settings.title, demo->settings.samples);
    if (window == nullptr)
    {
        error = "cannot open a hidden " + SizeText(width, height) + " window with an OpenGL 4.3 core context";
        return false;
    }
    glfwSwapInterval(0);
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    glfwGetFramebufferSize(window, &framebufferWidth, &framebufferHeight);
    if (framebufferWidth != width || framebufferHeight != height)
    {
        error = "the window's picture is " + SizeText(framebufferWidth, framebufferHeight) + ", not the " +
                SizeText(width, height) + " asked for";
        return false;
    }
    if (LoadGLEntryPoints() != 0)
    {
        error = "the OpenGL context cannot be used";
        return false;
    }
    demo->window = window;
    activeApp = demo;

    // Chosen before the show initialises the audio layer in Load: no device is opened, and the
    // spectrum follows the time set for each frame.
    AudioUseOfflineClock(true);
    demo->Startup();
    glfwSwapBuffers(window);
    demo->Load();
    return true;
}

void ShowRenderer::AdvanceTo(long long target)
{
    demo->StepOffline(clock, runFrame, clock.RunFrame(target));
    if (target > frame)
        frame = target;
}

void ShowRenderer::Render(CapturedFrame& picture)
{
    const int width = demo->settings.windowWidth;
    const int height = demo->settings.windowHeight;
    demo->Render(clock.ShowTime(frame));

    picture.ReadBackBuffer(width, height);
    glfwSwapBuffers(window);
}

void ShowRenderer::Close()
{
    if (demo != nullptr)
    {
        // Scenes may still hold GL objects; their context must be current while they go.
        if (window != nullptr)
            glfwMakeContextCurrent(window);
        delete demo;
        demo = nullptr;
        activeApp = nullptr;
    }
    if (window != nullptr)
        glfwDestroyWindow(window);
    window = nullptr;
    if (glfwStarted)
        glfwTerminate();
    glfwStarted = false;
}

} // namespace QuillonGL
