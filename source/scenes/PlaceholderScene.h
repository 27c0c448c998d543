#pragma once

#include "scenes/Scene.h"

namespace QuillonGL
{

// Stands in for a scene whose pictures have not landed yet: keeps the scene's size, records, projection
// range and clock like the real one will, and draws a black frame.
class PlaceholderScene : public Scene
{
public:
    PlaceholderScene(float nearPlane, float farPlane) : rangeNear(nearPlane), rangeFar(farPlane) {}
    using Scene::Init;
    void Init(int width, int height, MusicStream* music, BeatClock* beat) override;
    void Update(float dt) override;
    void Render() override;
    void OnResize(int width, int height) override;

    float rangeNear;
    float rangeFar;
};

} // namespace QuillonGL
