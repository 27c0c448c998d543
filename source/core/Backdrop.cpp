/*
 * Draws a full-screen picture into a target before a scene's geometry, leaving the GL with depth
 * testing on and a cleared depth buffer.
 */
#include "core/Backdrop.h"

#include "core/TextureUnits.h"

#include "platform/GL.h"

namespace QuillonGL
{

void DrawBackdrop(const Framebuffer& target, const Shader& screenShader, const ScreenQuad& quad,
                  unsigned int picture)
{
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(screenShader.ID);
    BindTexture2D(0, picture);
    quad.Draw();
    glEnable(GL_DEPTH_TEST);
    // Depth is cleared after the quad so the geometry is tested against a cleared depth buffer
    // rather than the target's old depths.
    glClear(GL_DEPTH_BUFFER_BIT);
}

} // namespace QuillonGL
