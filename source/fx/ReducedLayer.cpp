/*
 * Owns an off-screen target with a colour texture and a depth texture at a divided size. Init
 * creates the GL objects and sizes them through Resize, which re-specifies both images on every
 * call. Each frame, Begin binds and clears the target for the sprites, then Composite draws one
 * quad over the full-size picture, sampling the layer's colour on unit 0 and its depth on unit 1.
 */
#include "fx/ReducedLayer.h"

#include "core/FillCounter.h"
#include "core/StartupReport.h"
#include "core/TextureUnits.h"
#include "core/Uniforms.h"

#include <algorithm>
#include <iostream>

namespace QuillonGL
{

void ReducedLayer::Init(int width, int height, int reduction, unsigned int internalFormat,
                        unsigned int format)
{
    // Clamped to at least 1 so Resize never divides by zero; 0 or a negative value behaves as 1.
    this->reduction = std::max(1, reduction);
    this->internalFormat = internalFormat;
    this->format = format;
    shader = Shader("data/Shaders/reducedLayer.vs", "data/Shaders/reducedLayer.fs");
    glUseProgram(shader.ID);
    SetUniform(shader.ID, "layerColor", 0);
    SetUniform(shader.ID, "layerDepth", 1);
    quad.Build();
    // Names are generated only on the first Init; a later Init reuses them and only re-specifies
    // the images.
    if (fbo == 0)
    {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &colorTexture);
        glGenTextures(1, &depthTexture);
    }
    Resize(width, height);
}

void ReducedLayer::Resize(int width, int height)
{
    const LoadTimer timer(LoadKind::targets);
    // Integer division rounds down, then clamps to 1: a 1920 x 1080 picture at reduction 4 gives
    // 480 x 270, and a side of 3 at reduction 4 gives 1.
    this->width = std::max(1, width / reduction);
    this->height = std::max(1, height / reduction);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);

    // Filtered when added over the picture: the layer is soft, its texels are spread smoothly.
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    // No data is passed, so only storage is allocated; the contents stay undefined until Begin
    // clears them.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), this->width, this->height, 0, format,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);

    // Read texel by texel, never filtered: a depth is chosen, not blended.
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, this->width, this->height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);

    // An incomplete target is only reported on stdout; the method carries on and unbinds as usual.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::cout << "ERROR::FRAMEBUFFER:: Framebuffer is not complete!" << std::endl;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ReducedLayer::Begin()
{
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    // glClear honours the depth mask, so writes must be on for the clear to reach the depth image.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
}

void ReducedLayer::Composite(unsigned int pictureFbo, int width, int height)
{
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo);
    const FillSection section("particles");
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    // Tested against the picture's depth, never written: what is drawn later meets the scene's depth
    // as it would have without the layer's sprites, which are drawn without writing it to the picture.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // One plus one adds the layer's colour to the picture unscaled, as the header's blend rule
    // requires.
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(shader.ID);
    BindTexture2D(1, depthTexture);
    BindTexture2D(0, colorTexture);
    quad.Draw();
    glDisable(GL_BLEND);
    // Restores the usual alpha blend function as well as disabling blending, so a later pass that
    // only enables blending gets that function.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    // The depth texture is unbound from unit 1 so later passes that only set unit 0 cannot sample
    // it; unit 0 is left active.
    BindTexture2D(1, 0);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace QuillonGL
