/*
 * Runs a demo's life cycle on GLFW. Run initialises GLFW, fills the settings, and can take the
 * size and the fullscreen choice from the launcher dialog. It then opens the window and context,
 * wires the input callbacks and drives the main loop until Escape, a close request or
 * quitRequested. Run sets activeApp first, and every trampoline forwards through it. The hooks run
 * in this order: Startup, Load as the loop's first step, Update and Render each frame with one
 * FrameTime, and Shutdown at the end. A missing display or window prints to standard error and
 * sets exitCode to 1.
 */
#include "app/QuillonDemo.h"

#include "app/Launcher.h"
#include "platform/DebugChannel.h"
#include "platform/GLEntryPoints.h"
#include "platform/MainLoop.h"
#include "platform/WindowSize.h"

#include "platform/GL.h"
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace QuillonGL
{

QuillonDemo* activeApp = nullptr;

void QuillonDemo::Init(int width, int height, bool fullscreen)
{
    // strncpy leaves the text unterminated when it truncates, so the last byte is set to NUL by
    // hand.
    std::strncpy(settings.title, "Halcyon - Emberfall", sizeof(settings.title) - 1);
    settings.title[sizeof(settings.title) - 1] = '\0';
    settings.windowWidth = width;
    settings.windowHeight = height;
    settings.majorVersion = 4;
    settings.minorVersion = 3;
    settings.samples = 4;
    // Only the fullscreen choice and the cursor bit survive here, so this base Init leaves debug,
    // robust and stereo off for Run's hints.
    settings.flags = (fullscreen ? WindowSettings::fullscreen : 0u) | WindowSettings::cursor;
}

void QuillonDemo::OnResize(int width, int height)
{
    settings.windowWidth = width;
    settings.windowHeight = height;
}

double QuillonDemo::FrameTime()
{
    return glfwGetTime();
}

void QuillonDemo::OnDebugMessage(unsigned int, unsigned int, unsigned int, unsigned int, int,
                                 const char* message)
{
    OutputDebugText(message);
    OutputDebugText("\n");
}

// activeApp is used unchecked, so it must be set before GLFW delivers events (Run sets it first).
void WindowSizeCallback(GLFWwindow*, int width, int height)
{
    activeApp->OnResize(width, height);
}

void KeyCallback(GLFWwindow*, int key, int, int action, int)
{
    activeApp->OnKey(key, action);
}

void MouseButtonCallback(GLFWwindow*, int button, int action, int)
{
    activeApp->OnMouseButton(button, action);
}

void CursorPosCallback(GLFWwindow*, double x, double y)
{
    activeApp->OnMouseMove(static_cast<int>(x), static_cast<int>(y));
}

void ScrollCallback(GLFWwindow*, double, double yoffset)
{
    activeApp->OnMouseWheel(static_cast<int>(yoffset));
}

void DebugMessageCallback(unsigned int source, unsigned int type, unsigned int id, unsigned int severity,
                          int length, const char* message, const void* userParam)
{
    // userParam carries the app Run passed to InstallDebugOutput.
    QuillonDemo* app = static_cast<QuillonDemo*>(const_cast<void*>(userParam));
    app->OnDebugMessage(source, type, id, severity, length, message);
}

namespace
{

// The GL version string of whatever context the driver gives when nothing is asked for, so the reader
// learns what it does offer; empty when even that fails.
std::string OfferedGLVersion()
{
    // Default hints drop the 4.3 core request left by Run, so the probe asks for nothing.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* probe = glfwCreateWindow(16, 16, "probe", nullptr, nullptr);
    if (probe == nullptr)
        return {};
    glfwMakeContextCurrent(probe);
    const GLubyte* version = glGetString(GL_VERSION);
    std::string text = version != nullptr ? reinterpret_cast<const char*>(version) : "";
    // The probe context is released and destroyed before returning, so no context is left current.
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(probe);
    return text;
}

// After the terse failure line, one line a viewer can act on: what the show needs, and what there is.
void ReportWhatIsNeeded(const std::string& offered)
{
    const char* reason = WindowSystemError();
    std::string line = "The show needs a display and an OpenGL 4.3 core context";
    // The offered version takes precedence over the window system's error; with neither, only the
    // base line is printed.
    if (!offered.empty())
        line += "; the driver offers OpenGL " + offered;
    else if (reason != nullptr)
        line += std::string(" (") + reason + ")";
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

void QuillonDemo::Run(QuillonDemo* app)
{
    activeApp = app;
    if (!glfwInit())
    {
        std::fputs("Failed to initialize GLFW\n", stderr);
        ReportWhatIsNeeded({});
        exitCode = 1;
        return;
    }

    // Runs Init again with the app's size and fullscreen bit, so the hints below read freshly
    // filled settings.
    Init(app->settings.windowWidth, app->settings.windowHeight,
         (app->settings.flags & WindowSettings::fullscreen) != 0);

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, settings.majorVersion);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, settings.minorVersion);
    if (settings.flags & WindowSettings::debug)
        glfwWindowHint(GLFW_OPENGL_DEBUG_CONTEXT, GLFW_TRUE);
    if (settings.flags & WindowSettings::robust)
        glfwWindowHint(GLFW_CONTEXT_ROBUSTNESS, GLFW_LOSE_CONTEXT_ON_RESET);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, settings.samples);
    glfwWindowHint(GLFW_STEREO, (settings.flags & WindowSettings::stereo) ? GLFW_TRUE : GLFW_FALSE);

    if (showLauncher)
    {
        if (ShowLauncherDialog() != 1)
        {
            glfwTerminate();
            return;
        }
        // The launcher's choice sets or clears the fullscreen bit.
        settings.flags = launcherFullscreen ? (settings.flags | WindowSettings::fullscreen)
                                            : (settings.flags & ~uint32_t(WindowSettings::fullscreen));
        int count = 0;
        const GLFWvidmode* modes = glfwGetVideoModes(glfwGetPrimaryMonitor(), &count);
        // An index outside the list keeps the size from the settings.
        if (modes != nullptr && launcherModeIndex >= 0 && launcherModeIndex < count)
        {
            const GLFWvidmode& mode = modes[launcherModeIndex];
            settings.windowWidth = mode.width;
            settings.windowHeight = mode.height;
            // GLFW uses the refresh-rate hint only for fullscreen windows.
            glfwWindowHint(GLFW_REFRESH_RATE, mode.refreshRate);
        }
    }

    // Given a monitor, glfwCreateWindow makes a fullscreen window on it; given null, it makes an
    // ordinary window.
    GLFWmonitor* monitor = (settings.flags & WindowSettings::fullscreen) ? glfwGetPrimaryMonitor() : nullptr;
    window = glfwCreateWindow(settings.windowWidth, settings.windowHeight, settings.title, monitor, nullptr);
    if (window == nullptr)
    {
        std::fputs("Failed to open window\n", stderr);
        // The second, probing context is opened only on this failure path.
        ReportWhatIsNeeded(OfferedGLVersion());
        exitCode = 1;
        glfwTerminate();
        return;
    }
    glfwMakeContextCurrent(window);

    glfwSetWindowSizeCallback(window, WindowSizeCallback);
    glfwSetKeyCallback(window, KeyCallback);
    glfwSetMouseButtonCallback(window, MouseButtonCallback);
    HidePointer(window);
    glfwSetCursorPosCallback(window, CursorPosCallback);
    glfwSetScrollCallback(window, ScrollCallback);
    if (!(settings.flags & WindowSettings::cursor))
        HidePointer(window);

    LoadGLEntryPoints();

    if (settings.flags & WindowSettings::debug)
        InstallDebugOutput(DebugMessageCallback, this);

    Startup();
    // One swap after Startup shows what Startup drew before loading begins.
    glfwSwapBuffers(window);
    FollowWindowSize(window);

    // Loading is the loop's first step: a browser shows the loading picture only once the page has had
    // control back, and on the desktop the order of calls is the same either way.
    RunMainLoop(
        [this, loaded = false]() mutable
        {
            // The first step only loads and returns true, so no frame is drawn in the step that
            // runs Load.
            if (!loaded)
            {
                Load();
                loaded = true;
                return true;
            }
            // The time is read once per frame, so Update and Render see the same t.
            const double t = FrameTime();
            ShowingTime(t);
            Update(t);
            Render(t);
            glfwSwapBuffers(window);
            glfwPollEvents();
            // Returning false ends the loop: Escape held down, a close request or quitRequested.
            return glfwGetKey(window, GLFW_KEY_ESCAPE) == GLFW_RELEASE && !glfwWindowShouldClose(window) &&
                   !quitRequested;
        },
        [this]
        {
            // Shutdown runs while the context still exists, before the window and GLFW are torn
            // down.
            Shutdown();
            glfwDestroyWindow(window);
            window = nullptr;
            glfwTerminate();
        });
}

} // namespace QuillonGL
