#pragma once

#include "core/Framebuffer.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "core/TargetPool.h"

#include "platform/GL.h"

namespace QuillonGL
{

// Darkens a picture towards its edges: "amount" sets how dark the edge gets, "size" how far in the
// darkening reaches. The result is target.colorTexture.
class Vignette
{
public:
    void Init(int width, int height, TargetPool* pool = nullptr);
    // Leaves framebuffer 0 bound, depth testing off and unit 0 active with the source still bound.
    void Apply(GLuint source, float amount, float size);

    Shader shader;
    ScreenQuad quad;
    Framebuffer target;
};

} // namespace QuillonGL
