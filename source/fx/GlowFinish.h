#pragma once

#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "fx/Bloom.h"
#include "fx/Vignette.h"

namespace QuillonGL
{

// The finish of the scenes that glow: `picture` through the bloom, the bloom's result through the
// vignette (amount 0.8, size 0.2), and that to framebuffer 0 with the screen program's fade.
void GlowFinish(Bloom& bloom, Vignette& vignette, unsigned int picture, const Shader& screenShader,
                const ScreenQuad& quad, float fadeAmount);

} // namespace QuillonGL
