#pragma once

#include "core/ScreenQuad.h"
#include "core/Shader.h"

#include <epoxy/gl.h>

namespace QuillonGL
{

// Separable blur run back and forth between two off-screen textures, alternating horizontal and vertical
// passes. After Apply the result is pingpongTexture[!horizontal] (ResultTexture()).
class GaussianBlur
{
public:
    void Init(int width, int height);
    // Re-allocates both textures at the new size, keeping their names.
    void Resize(int width, int height);
    // Never writes into `source`, so the caller may keep sampling it. Leaves framebuffer 0 bound.
    void Apply(unsigned int passes, GLuint source);
    GLuint ResultTexture() const { return pingpongTexture[horizontal ? 0 : 1]; }

    GLuint pingpongFramebuffer[2] = {0, 0};
    GLuint pingpongTexture[2] = {0, 0};
    Shader shader;
    ScreenQuad quad;
    bool horizontal = true;
    bool firstIteration = true;

private:
    void AllocateTargets(int width, int height);
};

} // namespace QuillonGL
