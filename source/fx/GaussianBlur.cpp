#include "fx/GaussianBlur.h"

#include "core/StartupReport.h"
#include "core/Uniforms.h"

namespace QuillonGL
{

void GaussianBlur::Init(int width, int height)
{
    quad.Build();
    shader = Shader("data/Shaders/FX/Blur/gaussianBlur.vs", "data/Shaders/FX/Blur/gaussianBlur.fs");
    glGenFramebuffers(2, pingpongFramebuffer);
    glGenTextures(2, pingpongTexture);
    AllocateTargets(width, height);
}

void GaussianBlur::Resize(int width, int height)
{
    AllocateTargets(width, height);
}

void GaussianBlur::AllocateTargets(int width, int height)
{
    const LoadTimer timer(LoadKind::targets);
    // Float targets so repeated passes do not band; no depth: the quad needs none.
    for (int i = 0; i < 2; ++i)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, pingpongFramebuffer[i]);
        glBindTexture(GL_TEXTURE_2D, pingpongTexture[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16F, width, height, 0, GL_RGB, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pingpongTexture[i], 0);
    }
}

void GaussianBlur::Apply(unsigned int passes, GLuint source)
{
    horizontal = true;
    firstIteration = true;
    glUseProgram(shader.ID);
    for (unsigned int i = 0; i < passes; ++i)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, pingpongFramebuffer[horizontal ? 1 : 0]);
        SetUniform(shader.ID, "horizontal", horizontal ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, firstIteration ? source : pingpongTexture[horizontal ? 0 : 1]);
        quad.Draw();
        horizontal = !horizontal;
        firstIteration = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace QuillonGL
