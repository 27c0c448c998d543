/*
 * Runs one full-screen darkening pass from a source texture into its own 16-bit RGB target, which
 * Init creates and Apply clears to opaque black before each draw.
 */
#include "fx/Vignette.h"

#include "core/FillCounter.h"
#include "core/Uniforms.h"

namespace QuillonGL
{

void Vignette::Init(int width, int height, TargetPool* pool)
{
    quad.Build();
    shader = Shader("data/Shaders/FX/Vigenette/vigenette.vs", "data/Shaders/FX/Vigenette/vigenette.fs");
    // No depth: the pass draws one quad with the depth test off.
    TargetPool::Init(pool, target, width, height, GL_RGB16, GL_RGB, 0);
    // Only the sampler is set once; amount and size may change per call and are set in Apply.
    glUseProgram(shader.ID);
    SetUniform(shader.ID, "colorImage", 0);
}

void Vignette::Apply(GLuint source, float amount, float size)
{
    // The viewport is left as the caller set it, so it should match the target's size.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    const FillSection section("vignette");
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);

    glUseProgram(shader.ID);
    SetUniform(shader.ID, "amount", amount);
    SetUniform(shader.ID, "size", size);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);

    quad.Draw();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace QuillonGL
