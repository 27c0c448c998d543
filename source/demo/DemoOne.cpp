#include "demo/DemoOne.h"

#include <GLFW/glfw3.h>
#include <epoxy/gl.h>

namespace QuillonGL
{

DemoOne::DemoOne()
{
    quitRequested = false;
    showLauncher = false;
    settings.flags |= WindowSettings::fullscreen;
    settings.windowWidth = 1920;
    settings.windowHeight = 1080;
}

void DemoOne::Update(double time)
{
    if (time > 206.0)
        quitRequested = true;
}

void DemoOne::Render(double)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void DemoOne::OnKey(int key, int action)
{
    if (key < 0 || key >= 1024)
        return;
    if (action == GLFW_PRESS)
    {
        if (key == GLFW_KEY_ESCAPE)
            glfwSetWindowShouldClose(window, GLFW_TRUE);
        keys[key] = true;
    }
    else if (action == GLFW_RELEASE)
        keys[key] = false;
}

} // namespace QuillonGL
