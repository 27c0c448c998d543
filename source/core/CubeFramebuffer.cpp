/*
 * Builds an off-screen target that renders into cube-map faces. Init makes a framebuffer, a
 * six-face float RGB cube texture and one depth renderbuffer, and attaches the +X face so the
 * framebuffer can be checked for completeness. Callers then attach whichever face they draw.
 */
#include "core/CubeFramebuffer.h"

#include "core/StartupReport.h"
#include "platform/GL.h"

#include <iostream>

namespace QuillonGL
{

void CubeFramebuffer::Init(int width, int height)
{
    const LoadTimer timer(LoadKind::targets);
    // As with Framebuffer: a second Init replaces the objects instead of leaking them.
    if (fbo != 0)
    {
        // Every name is deleted before new ones are generated, so calling Init twice with new
        // sizes leaks nothing. The names do change, though, so any stored copies go stale.
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &cubeTexture);
        glDeleteRenderbuffers(1, &depthRenderbuffer);
    }
    this->width = width;
    this->height = height;
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &cubeTexture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTexture);
    // Six faces are allocated in turn from +X, each width by height, with null data so storage is
    // reserved but left undefined.
    for (GLenum face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGB, width, height, 0, GL_RGB, GL_FLOAT,
                     nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X, cubeTexture,
                           0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);

    glGenRenderbuffers(1, &depthRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer);
    // A single depth buffer serves every face, because only one face is attached at a time and it
    // must match the face size.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    // An incomplete framebuffer is only reported. Init still unbinds and returns with the objects
    // in place.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::cout << "Framebuffer not complete!" << std::endl;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace QuillonGL
