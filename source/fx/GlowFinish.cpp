/*
 * Chains three passes, each reading the colour texture the previous one wrote. Changing their
 * order changes which picture reaches the screen.
 */
#include "fx/GlowFinish.h"

#include "core/ScreenPass.h"

#include "platform/GL.h"

namespace QuillonGL
{

void GlowFinish(Bloom& bloom, Vignette& vignette, unsigned int picture, const Shader& screenShader,
                const ScreenQuad& quad, float fadeAmount)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    bloom.Apply(picture);
    vignette.Apply(bloom.target.colorTexture, 0.8f, 0.2f);
    DrawToScreen(screenShader, quad, vignette.target.colorTexture, fadeAmount);
}

} // namespace QuillonGL
