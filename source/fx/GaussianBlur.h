#pragma once

#include "core/Framebuffer.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "core/TargetPool.h"

#include "platform/GL.h"

namespace QuillonGL
{

// Separable blur run back and forth between two off-screen textures, alternating horizontal and vertical
// passes. After Apply the result is pingpong[!horizontal]'s texture (ResultTexture()).
class GaussianBlur
{
public:
    void Init(int width, int height, TargetPool* pool = nullptr);
    // Re-allocates both textures at the new size, keeping their names.
    void Resize(int width, int height);
    // Never writes into `source`, so the caller may keep sampling it. Leaves framebuffer 0 bound.
    void Apply(unsigned int passes, GLuint source);
    GLuint ResultTexture() const { return pingpong[horizontal ? 0 : 1].colorTexture; }

    // Float targets so repeated passes do not band; no depth: the quad needs none.
    Framebuffer pingpong[2];
    Shader shader;
    ScreenQuad quad;
    bool horizontal = true;
    bool firstIteration = true;
};

} // namespace QuillonGL
