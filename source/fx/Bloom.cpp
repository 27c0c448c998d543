#include "fx/Bloom.h"

#include "core/FillCounter.h"
#include "core/Uniforms.h"

namespace QuillonGL
{

void Bloom::Init(int width, int height, TargetPool* pool)
{
    quad.Build();
    shader = Shader("data/Shaders/FX/Bloom/bloom.vs", "data/Shaders/FX/Bloom/bloom.fs");
    // No depth: the pass draws one quad with the depth test off.
    TargetPool::Init(pool, target, width, height, GL_RGB16, GL_RGB, 0);
    glUseProgram(shader.ID);
    SetUniform(shader.ID, "screenSize", glm::vec2(static_cast<float>(width), static_cast<float>(height)));
}

void Bloom::Apply(GLuint source)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    const FillSection section("bloom");
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);

    glUseProgram(shader.ID);
    // The size the pass draws at now, not the one of Init: the glow is squeezed by the picture's aspect to
    // stay round, and a window resized to another shape would otherwise turn every glow oval.
    SetUniform(shader.ID, "screenSize",
               glm::vec2(static_cast<float>(target.width), static_cast<float>(target.height)));
    SetUniform(shader.ID, "colorImage", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);

    quad.Draw();

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace QuillonGL
