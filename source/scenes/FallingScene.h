#pragma once

#include "scenes/PlaceholderScene.h"

namespace QuillonGL
{

// Not built yet: a black frame with the scene's projection range.
class FallingScene : public PlaceholderScene
{
public:
    FallingScene() : PlaceholderScene(1.0f, 1000.0f) {}

    // Height of the falling black sphere, handed from the Intro to the Falling scene every Intro frame.
    float sphereOffsetY = 0.0f;
};

} // namespace QuillonGL
