#pragma once

#include "scenes/PlaceholderScene.h"

namespace QuillonGL
{

// Not built yet: a black frame with the scene's projection range.
class TheEndScene : public PlaceholderScene
{
public:
    TheEndScene() : PlaceholderScene(2.0f, 1000.0f) {}
};

} // namespace QuillonGL
