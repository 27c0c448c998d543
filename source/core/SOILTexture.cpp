/*
 * Makes a 2-D texture with repeat wrapping and linear filtering, then fills level 0 from a decoded
 * picture and builds mipmaps. The texture is made even when decoding fails.
 */
#include "core/SOILTexture.h"

#include "core/ImageFile.h"
#include "core/StartupReport.h"

#include "platform/GL.h"

namespace QuillonGL
{

void SOILTexture::Load(const char* path, bool alpha)
{
    const LoadTimer timer(LoadKind::pictures);
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    const ImageFile image(path, alpha ? 4 : 3);
    // On a failed decode the texture gets no image and no mipmaps.
    if (image.pixels != nullptr)
    {
        const GLenum layout = alpha ? GL_RGBA : GL_RGB;
        image.Upload(GL_TEXTURE_2D, static_cast<GLint>(layout), layout);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    // Unbinding leaves no texture bound on the active unit.
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace QuillonGL
