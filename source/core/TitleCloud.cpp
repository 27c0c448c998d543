/*
 * Sets the title cloud's camera, time, transform and fade uniforms on the program, binds the
 * picture to unit 0, and draws the model's vertices as blended points.
 */
#include "core/TitleCloud.h"

#include "core/HeightScale.h"
#include "core/TextureUnits.h"
#include "core/Uniforms.h"

#include "platform/GL.h"

namespace QuillonGL
{

void DrawTitleCloud(const Shader& shader, Model& plane, const Camera& camera, float time,
                    const glm::mat4& model, float alpha, unsigned int picture, bool useTextures,
                    int pictureHeight)
{
    glUseProgram(shader.ID);
    SetUniform(shader.ID, "view", camera.view);
    SetUniform(shader.ID, "projection", camera.projection);
    SetUniform(shader.ID, "time", time);
    SetUniform(shader.ID, "heightScale", HeightScale(pictureHeight));
    // While GL_PROGRAM_POINT_SIZE is on, the shader's own point size is used and this fixed 30
    // does not apply.
    glPointSize(30.0f);
    glEnable(GL_PROGRAM_POINT_SIZE);
    SetUniform(shader.ID, "model", model);
    SetUniform(shader.ID, "alpha", alpha);
    BindTexture2D(0, picture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The flag is set on the caller's model and is not cleared afterwards.
    plane.drawAsPoints = true;
    plane.Draw(shader, useTextures);
}

} // namespace QuillonGL
