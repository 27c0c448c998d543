#pragma once

#include "core/Framebuffer.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "core/TargetPool.h"

#include "platform/GL.h"

namespace QuillonGL
{

// Single-pass glow around the bright parts of a picture. The result is target.colorTexture.
class Bloom
{
public:
    // Tells the shader the size once; it is not updated on resize.
    void Init(int width, int height, TargetPool* pool = nullptr);
    // Leaves framebuffer 0 bound, depth testing off and unit 1 active with nothing bound.
    void Apply(GLuint source);

    Shader shader;
    ScreenQuad quad;
    Framebuffer target;
};

} // namespace QuillonGL
