#pragma once

namespace QuillonGL
{

// An off-screen target: one 2-D colour texture of the caller's formats plus a depth renderbuffer, or none
// when the depth format is 0.
class Framebuffer
{
public:
    // Creates the three GL objects. On an object that is already live, the same objects take the new
    // formats and size, so re-initialising on every window resize leaks nothing and changes no name.
    void Init(int width, int height, unsigned int internalFormat, unsigned int format,
              unsigned int depthFormat);
    // Re-specifies both attachments at the new size with the stored formats, keeping the GL names.
    void Resize(int width, int height);

    unsigned int fbo = 0;
    unsigned int colorTexture = 0;
    unsigned int depthRenderbuffer = 0;
    unsigned int internalFormat = 0;
    unsigned int format = 0;
    unsigned int depthFormat = 0;
    int width = 0;
    int height = 0;
};

} // namespace QuillonGL
