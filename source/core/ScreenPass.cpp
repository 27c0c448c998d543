/*
 * Draws a finished offscreen picture to the window through the screen program, inside a
 * fill-counter section named "screen".
 */
#include "core/ScreenPass.h"

#include "core/FillCounter.h"

#include "core/TextureUnits.h"
#include "core/Uniforms.h"

#include "platform/GL.h"

namespace QuillonGL
{

void DrawToScreen(const Shader& screenShader, const ScreenQuad& quad, unsigned int picture, float fadeAmount)
{
    // Framebuffer 0 is bound first so the clear below hits the window, not the scene's offscreen
    // target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const FillSection section("screen");
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(screenShader.ID);
    SetUniform(screenShader.ID, "fadeAmount", fadeAmount);
    BindTexture2D(0, picture);
    quad.Draw();
}

} // namespace QuillonGL
