#pragma once

#include "scenes/PlaceholderScene.h"

namespace QuillonGL
{

// Not built yet: a black frame with the scene's projection range.
class TubeScene : public PlaceholderScene
{
public:
    TubeScene() : PlaceholderScene(1.0f, 1000.0f) {}
};

} // namespace QuillonGL
