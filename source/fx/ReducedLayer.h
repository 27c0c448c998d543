#pragma once

#include "core/ScreenQuad.h"
#include "core/Shader.h"

#include "platform/GL.h"

namespace QuillonGL
{

// A layer of soft, blended light (a particle haze) drawn at a fraction of the picture's size and added
// over the full-size picture. The layer is drawn into its own cleared target with its own depth, so its
// sprites blend exactly as they would over the scene and nothing in it is hidden at the reduced size;
// the composite then carries, at every full-size pixel, the nearest depth the layer has there, and the
// full-size depth test hides the layer wherever the scene's geometry is in front. So the outlines stay
// sharp and no light is lost or doubled along them. It serves layers whose blend only adds light
// (source scaled by its alpha, destination kept), which is exactly what the composite's addition repeats.
class ReducedLayer
{
public:
    ReducedLayer() = default;
    ReducedLayer(const ReducedLayer&) = default;
    ReducedLayer& operator=(const ReducedLayer&) = default;

    // Makes the layer's target at (width / reduction) x (height / reduction) in the picture's colour
    // formats, with a depth texture.
    void Init(int width, int height, int reduction, unsigned int internalFormat, unsigned int format);
    // The same objects at the new picture size.
    void Resize(int width, int height);
    // Binds the layer's target, cleared to no light and the farthest depth, at its own size; depth testing
    // on. Draw the layer's sprites next, with their own blending.
    void Begin();
    // Adds the layer over `pictureFbo` (the full-size picture and its depth, `width` x `height`), leaving
    // that framebuffer bound at the full viewport, blending off, depth testing on and depth writes on.
    void Composite(unsigned int pictureFbo, int width, int height);

    Shader shader;
    ScreenQuad quad;
    unsigned int fbo = 0;
    unsigned int colorTexture = 0;
    unsigned int depthTexture = 0;
    unsigned int internalFormat = 0;
    unsigned int format = 0;
    int reduction = 1;
    int width = 0;
    int height = 0;
};

} // namespace QuillonGL
