#include "scenes/TubeScene.h"

#include <epoxy/gl.h>

namespace QuillonGL
{

TubeScene::~TubeScene() {}

void TubeScene::Init(int width, int height, MusicStream* music, BeatClock* beat)
{
    this->music = music;
    nearPlane = 1.0f;
    farPlane = 1000.0f;
    this->width = width;
    this->height = height;
    this->beat = beat;
}

void TubeScene::Update(float dt)
{
    time += dt;
    deltaTime = dt;
}

void TubeScene::Render()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void TubeScene::OnResize(int width, int height)
{
    this->width = width;
    this->height = height;
    glViewport(0, 0, width, height);
}

} // namespace QuillonGL
