#pragma once

namespace QuillonGL
{

// A square target whose colour attachment is a float RGB cube map (+X attached; callers attach the face
// they render into) plus a depth renderbuffer of the face size.
class CubeFramebuffer
{
public:
    void Init(int width, int height);

    int width = 0;
    int height = 0;
    unsigned int fbo = 0;
    unsigned int cubeTexture = 0;
    unsigned int depthRenderbuffer = 0;
};

} // namespace QuillonGL
