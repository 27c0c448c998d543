#include "scenes/IntroScene.h"

#include <epoxy/gl.h>

namespace QuillonGL
{

IntroScene::~IntroScene() {}

void IntroScene::Init(int width, int height, MusicStream* music, BeatClock* beat)
{
    this->music = music;
    nearPlane = 1.0f;
    farPlane = 100.0f;
    this->width = width;
    this->height = height;
    this->beat = beat;
}

void IntroScene::Update(float dt)
{
    time += dt;
    deltaTime = dt;
}

void IntroScene::Render()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void IntroScene::OnResize(int width, int height)
{
    this->width = width;
    this->height = height;
    glViewport(0, 0, width, height);
}

} // namespace QuillonGL
