#include "fx/GaussianBlur.h"

#include "core/Uniforms.h"

namespace QuillonGL
{

void GaussianBlur::Init(int width, int height, TargetPool* pool)
{
    quad.Build();
    shader = Shader("data/Shaders/FX/Blur/gaussianBlur.vs", "data/Shaders/FX/Blur/gaussianBlur.fs");
    for (Framebuffer& target : pingpong)
    {
        TargetPool::Init(pool, target, width, height, GL_RGB16F, GL_RGB, 0);
        // Kept through every resize: re-specifying the image leaves the sampling state alone.
        glBindTexture(GL_TEXTURE_2D, target.colorTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GaussianBlur::Resize(int width, int height)
{
    for (Framebuffer& target : pingpong)
        target.Resize(width, height);
}

void GaussianBlur::Apply(unsigned int passes, GLuint source)
{
    horizontal = true;
    firstIteration = true;
    glUseProgram(shader.ID);
    for (unsigned int i = 0; i < passes; ++i)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, pingpong[horizontal ? 1 : 0].fbo);
        SetUniform(shader.ID, "horizontal", horizontal ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, firstIteration ? source : pingpong[horizontal ? 0 : 1].colorTexture);
        quad.Draw();
        horizontal = !horizontal;
        firstIteration = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace QuillonGL
