#pragma once

#include "core/ScreenQuad.h"
#include "core/Shader.h"

namespace QuillonGL
{

// The last draw of a scene's frame: into framebuffer 0, cleared to opaque black, depth testing off,
// `picture` on unit 0 through the screen program with its "fadeAmount" (0 the picture, 1 the fade colour).
void DrawToScreen(const Shader& screenShader, const ScreenQuad& quad, unsigned int picture, float fadeAmount);

} // namespace QuillonGL
