#include "core/Framebuffer.h"

#include "core/StartupReport.h"
#include <epoxy/gl.h>

#include <iostream>

namespace QuillonGL
{

void Framebuffer::Init(int width, int height, unsigned int internalFormat, unsigned int format,
                       unsigned int depthFormat)
{
    const LoadTimer timer(LoadKind::targets);
    // Scenes call Init again from OnResize; without this every resize would leak a full set of targets.
    if (fbo != 0)
    {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &colorTexture);
        glDeleteRenderbuffers(1, &depthRenderbuffer);
    }

    this->internalFormat = internalFormat;
    this->format = format;
    this->depthFormat = depthFormat;
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &colorTexture);
    glGenRenderbuffers(1, &depthRenderbuffer);
    // Giving the fresh objects their storage is exactly a resize to the first size.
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

    glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer);

    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::cout << "ERROR::FRAMEBUFFER:: Framebuffer is not complete!" << std::endl;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace QuillonGL
