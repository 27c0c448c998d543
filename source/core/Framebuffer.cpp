#include "core/Framebuffer.h"

#include "core/StartupReport.h"
#include "platform/GL.h"

#include <iostream>

namespace QuillonGL
{

void Framebuffer::Init(int width, int height, unsigned int internalFormat, unsigned int format,
                       unsigned int depthFormat)
{
    const LoadTimer timer(LoadKind::targets);
    this->internalFormat = internalFormat;
    this->format = format;
    this->depthFormat = depthFormat;
    // Scenes call Init again from OnResize. A live target keeps its names and only takes the new formats
    // and size: nothing leaks, and copies of the scene (the show's snapshot of its start) stay valid.
    if (fbo == 0)
    {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &colorTexture);
    }
    if (depthRenderbuffer == 0 && depthFormat != 0)
        glGenRenderbuffers(1, &depthRenderbuffer);
    // Giving the objects their storage is exactly a resize to that size.
    Resize(width, height);
}

void Framebuffer::Resize(int width, int height)
{
    const LoadTimer timer(LoadKind::targets);
    this->width = width;
    this->height = height;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);

    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);

    if (depthFormat != 0)
    {
        glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer);
    }

    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::cout << "ERROR::FRAMEBUFFER:: Framebuffer is not complete!" << std::endl;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace QuillonGL
