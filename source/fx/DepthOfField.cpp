/*
 * Runs one full-screen pass into a 16-bit RGB target, reading the sharp picture on unit 0, the
 * depth on unit 1 and the blur on unit 2. Init ties the three samplers to those units once, so
 * Apply only sets the focus uniforms and binds the textures before drawing.
 */
#include "fx/DepthOfField.h"

#include "core/FillCounter.h"
#include "core/Uniforms.h"

namespace QuillonGL
{

void DepthOfField::Init(int width, int height, TargetPool* pool)
{
    quad.Build();
    shader = Shader("data/Shaders/FX/DoF/dof.vs", "data/Shaders/FX/DoF/dof.fs");
    // No depth: the pass draws one quad with the depth test off.
    TargetPool::Init(pool, target, width, height, GL_RGB16, GL_RGB, 0);
    // The sampler units are fixed here for good; Apply must bind its three textures to these same
    // units.
    glUseProgram(shader.ID);
    SetUniform(shader.ID, "colorImage", 0);
    SetUniform(shader.ID, "depthImage", 1);
    SetUniform(shader.ID, "blurImage", 2);
}

void DepthOfField::Apply(GLuint colorImage, GLuint depthImage, GLuint blurImage, float distance, float range,
                         float near, float far)
{
    // The viewport is not set here, so the pass draws at whatever viewport the caller left, which
    // should match the target's size.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    const FillSection section("depthOfField");
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);

    glUseProgram(shader.ID);
    SetUniform(shader.ID, "Distance", distance);
    SetUniform(shader.ID, "Range", range);
    SetUniform(shader.ID, "Near", near);
    SetUniform(shader.ID, "Far", far);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorImage);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, depthImage);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, blurImage);

    quad.Draw();

    // Unbind the extra inputs so later passes that only set unit 0 cannot sample them by accident.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace QuillonGL
