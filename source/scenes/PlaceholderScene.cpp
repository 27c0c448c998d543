/*
 * A scene that only keeps its clock and size up to date and clears the default framebuffer to
 * opaque black each frame.
 */
#include "scenes/PlaceholderScene.h"

#include <epoxy/gl.h>

namespace QuillonGL
{

void PlaceholderScene::Init(int width, int height, MusicStream* music, BeatClock* beat)
{
    this->music = music;
    nearPlane = rangeNear;
    farPlane = rangeFar;
    this->width = width;
    this->height = height;
    this->beat = beat;
}

void PlaceholderScene::Update(float dt)
{
    time += dt;
    deltaTime = dt;
}

void PlaceholderScene::Render()
{
    // Binding framebuffer 0 makes the clear reach the window, whatever target was left bound
    // before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void PlaceholderScene::OnResize(int width, int height)
{
    this->width = width;
    this->height = height;
    glViewport(0, 0, width, height);
}

} // namespace QuillonGL
