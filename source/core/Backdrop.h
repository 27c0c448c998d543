#pragma once

#include "core/Framebuffer.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"

namespace QuillonGL
{

// Starts a scene's picture: binds `target`, clears its colour to transparent black, draws `picture` over
// it through the screen program with depth testing off (whatever fade the program still holds applies),
// then turns depth testing back on and clears the depth for the geometry.
void DrawBackdrop(const Framebuffer& target, const Shader& screenShader, const ScreenQuad& quad,
                  unsigned int picture);

} // namespace QuillonGL
