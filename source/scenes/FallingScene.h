#pragma once

#include "scenes/Scene.h"

namespace QuillonGL
{

// Placeholder until the scene's own pictures land: keeps the scene's size, records, range and clock,
// and draws a black frame.
class FallingScene : public Scene
{
public:
    ~FallingScene() override;
    using Scene::Init;
    void Init(int width, int height, MusicStream* music, BeatClock* beat) override;
    void Update(float dt) override;
    void Render() override;
    void OnResize(int width, int height) override;

    // Height of the falling black sphere, handed from the Intro to the Falling scene every Intro frame.
    float sphereOffsetY = 0.0f;
};

} // namespace QuillonGL
