#pragma once

#include <cstdint>

struct GLFWwindow;

namespace QuillonGL
{

struct WindowSettings
{
    // Bits of `flags`. Bit 1 has no meaning.
    enum : uint32_t
    {
        fullscreen = 1u << 0,
        cursor = 1u << 2,
        stereo = 1u << 3,
        debug = 1u << 4,
        robust = 1u << 5,
    };

    char title[128];
    int windowWidth;
    int windowHeight;
    int majorVersion;
    int minorVersion;
    int samples;
    uint32_t flags;
};

// The application base: owns the window and its GL context, forwards input to the virtual hooks and runs
// the main loop. A derived demo fills the hooks.
class QuillonDemo
{
public:
    virtual ~QuillonDemo() {}
    virtual void Run(QuillonDemo* app);
    virtual void Init(int width, int height, bool fullscreen);
    virtual void Update(double time) { (void)time; }
    virtual void Startup() {}
    virtual void Load() {}
    virtual void Render(double time) { (void)time; }
    virtual void Shutdown() {}
    virtual void OnResize(int width, int height);
    virtual void OnKey(int key, int action) { (void)key, (void)action; }
    virtual void OnMouseButton(int button, int action) { (void)button, (void)action; }
    virtual void OnMouseMove(int x, int y) { (void)x, (void)y; }
    virtual void OnMouseWheel(int offset) { (void)offset; }
    virtual void OnDebugMessage(unsigned int source, unsigned int type, unsigned int id,
                                unsigned int severity, int length, const char* message);
    // The time of the frame about to be made, handed to both Update and Render: the GLFW clock here; a
    // show that follows its music takes it from there.
    virtual double FrameTime();

    bool quitRequested = false;
    bool keys[1024] = {};
    bool showLauncher = false;
    // What the program should exit with: 1 once Run found no display or no suitable GL context.
    int exitCode = 0;
    WindowSettings settings = {};
    GLFWwindow* window = nullptr;
};

// The demo being run; the GLFW callbacks forward to it.
extern QuillonDemo* activeApp;

// GLFW callback trampolines, registered by Run. Exposed so they can be driven directly.
void WindowSizeCallback(GLFWwindow* window, int width, int height);
void KeyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);
void MouseButtonCallback(GLFWwindow* window, int button, int action, int mods);
void CursorPosCallback(GLFWwindow* window, double x, double y);
void ScrollCallback(GLFWwindow* window, double xoffset, double yoffset);
void DebugMessageCallback(unsigned int source, unsigned int type, unsigned int id, unsigned int severity,
                          int length, const char* message, const void* userParam);

} // namespace QuillonGL
