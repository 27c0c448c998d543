#pragma once

#include "scenes/Scene.h"

namespace QuillonGL
{

// Placeholder until the scene's own pictures land: keeps the scene's size, records, range and clock,
// and draws a black frame.
class TheEndScene : public Scene
{
public:
    ~TheEndScene() override;
    using Scene::Init;
    void Init(int width, int height, MusicStream* music, BeatClock* beat) override;
    void Update(float dt) override;
    void Render() override;
    void OnResize(int width, int height) override;
};

} // namespace QuillonGL
