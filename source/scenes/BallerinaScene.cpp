#include "scenes/BallerinaScene.h"

#include <epoxy/gl.h>

namespace QuillonGL
{

BallerinaScene::~BallerinaScene() {}

void BallerinaScene::Init(int width, int height, MusicStream* music, BeatClock* beat)
{
    this->music = music;
    nearPlane = 5.0f;
    farPlane = 150.0f;
    this->width = width;
    this->height = height;
    this->beat = beat;
}

void BallerinaScene::Update(float dt)
{
    time += dt;
    deltaTime = dt;
}

void BallerinaScene::Render()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void BallerinaScene::OnResize(int width, int height)
{
    this->width = width;
    this->height = height;
    glViewport(0, 0, width, height);
}

} // namespace QuillonGL
