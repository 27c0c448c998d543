#pragma once

#include "core/Framebuffer.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "core/TargetPool.h"

#include "platform/GL.h"

namespace QuillonGL
{

// Separable blur run back and forth between two off-screen textures, alternating horizontal and vertical
// passes. After Apply the result is pingpong[!horizontal]'s texture (ResultTexture()). Its reach is set
// against the picture's height (the shader's step is one texel of a 1080-line picture), so a blur covers
// the same share of the picture at every size.
class GaussianBlur
{
public:
    // The scenes' blurs are wide (sigma 9 to 11 pixels of a 1080-line picture), so from 1080 lines on,
    // targets of half the picture's size each way carry them as well, at a quarter of the texels to write
    // and read. Below that they run at the picture's size: in targets under 540 lines a step is a small
    // fraction of a texel, and linear filtering between texels would widen the blur noticeably.
    static int ReductionFor(int height) { return height >= 1080 ? 2 : 1; }

    // `width` x `height` is the picture's size; the two targets are that divided by `reduction`, or by
    // ReductionFor(height) when it is 0 (then again at each resize).
    void Init(int width, int height, TargetPool* pool = nullptr, int reduction = 0);
    // Re-allocates both textures for a picture of the new size, keeping their names.
    void Resize(int width, int height);
    // Never writes into `source` (a picture of the size given), so the caller may keep sampling it.
    // Draws at the targets' size and restores the viewport; leaves framebuffer 0 bound.
    void Apply(unsigned int passes, GLuint source);
    GLuint ResultTexture() const { return pingpong[horizontal ? 0 : 1].colorTexture; }

    // Float targets so repeated passes do not band; no depth: the quad needs none.
    Framebuffer pingpong[2];
    Shader shader;
    ScreenQuad quad;
    bool horizontal = true;
    bool firstIteration = true;
    int pictureHeight = 0;
    // As given to Init (0: by the picture's height).
    int reduction = 0;
};

} // namespace QuillonGL
