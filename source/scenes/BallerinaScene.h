#pragma once

#include "scenes/PlaceholderScene.h"

namespace QuillonGL
{

// Not built yet: a black frame with the scene's projection range.
class BallerinaScene : public PlaceholderScene
{
public:
    BallerinaScene() : PlaceholderScene(5.0f, 150.0f) {}
};

} // namespace QuillonGL
