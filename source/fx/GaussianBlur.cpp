#include "fx/GaussianBlur.h"

#include "core/FillCounter.h"
#include "core/HeightScale.h"
#include "core/Uniforms.h"

#include <algorithm>

namespace QuillonGL
{

namespace
{

// A side of the targets for a picture `height` lines high: never empty.
int Reduced(int side, int reduction, int height)
{
    const int by = reduction > 0 ? reduction : GaussianBlur::ReductionFor(height);
    return std::max(1, (side + by - 1) / by);
}

} // namespace

void GaussianBlur::Init(int width, int height, TargetPool* pool, int reduction)
{
    this->reduction = std::max(0, reduction);
    pictureHeight = height;
    quad.Build();
    shader = Shader("data/Shaders/FX/Blur/gaussianBlur.vs", "data/Shaders/FX/Blur/gaussianBlur.fs");
    for (Framebuffer& target : pingpong)
    {
        TargetPool::Init(pool, target, Reduced(width, this->reduction, height),
                         Reduced(height, this->reduction, height), GL_RGB16F, GL_RGB, 0);
        // Kept through every resize: re-specifying the image leaves the sampling state alone.
        glBindTexture(GL_TEXTURE_2D, target.colorTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GaussianBlur::Resize(int width, int height)
{
    pictureHeight = height;
    for (Framebuffer& target : pingpong)
        target.Resize(Reduced(width, reduction, height), Reduced(height, reduction, height));
}

void GaussianBlur::Apply(unsigned int passes, GLuint source)
{
    horizontal = true;
    firstIteration = true;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, pingpong[0].width, pingpong[0].height);
    glUseProgram(shader.ID);
    for (unsigned int i = 0; i < passes; ++i)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, pingpong[horizontal ? 1 : 0].fbo);
        const FillSection section("blur");
        SetUniform(shader.ID, "horizontal", horizontal ? 1 : 0);
        // One texel of a 1080-line picture in texels of the image read: the picture itself first, then
        // the targets.
        SetUniform(shader.ID, "reach", HeightScale(firstIteration ? pictureHeight : pingpong[0].height));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, firstIteration ? source : pingpong[horizontal ? 0 : 1].colorTexture);
        quad.Draw();
        horizontal = !horizontal;
        firstIteration = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

} // namespace QuillonGL
