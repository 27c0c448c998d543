#pragma once

#include "core/Framebuffer.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "core/TargetPool.h"

#include "platform/GL.h"

namespace QuillonGL
{

// Mixes a sharp and a blurred picture by each pixel's distance from a focus, read from a depth picture
// (red channel = distance along the view axis; the rule is written down in data/Shaders/FX/DoF/dof.fs).
// The result is target.colorTexture.
class DepthOfField
{
public:
    void Init(int width, int height, TargetPool* pool = nullptr);
    // Leaves framebuffer 0 bound, depth testing off, units 1 and 2 empty and unit 2 active.
    void Apply(GLuint colorImage, GLuint depthImage, GLuint blurImage, float distance, float range,
               float near, float far);

    Shader shader;
    ScreenQuad quad;
    Framebuffer target;
};

} // namespace QuillonGL
