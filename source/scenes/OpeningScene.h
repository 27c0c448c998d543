#pragma once

#include "scenes/PlaceholderScene.h"

namespace QuillonGL
{

// Not built yet: a black frame with the scene's projection range.
class OpeningScene : public PlaceholderScene
{
public:
    OpeningScene() : PlaceholderScene(4.0f, 30.0f) {}
};

} // namespace QuillonGL
