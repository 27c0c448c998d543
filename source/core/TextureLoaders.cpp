/*
 * Reads picture files through ImageFile as three-channel RGB and turns them into GL textures,
 * either a mipmapped 2D texture or a cube map. The sky box loader hands a fixed list of six paths
 * to the cube map loader, and SharedSkyboxCubemap caches the resulting name in a slot the caller
 * owns. Each loader times itself under its LoadKind and unbinds its target before returning the
 * texture name.
 */
#include "core/TextureLoaders.h"

#include "core/ImageFile.h"
#include "core/StartupReport.h"

#include "platform/GL.h"

#include <algorithm>

namespace QuillonGL
{

unsigned int LoadTextureFile(const char* fileName, const std::string& folder)
{
    const LoadTimer timer(LoadKind::pictures);
    const std::string path = folder + "/" + fileName;
    GLuint texture = 0;
    // The name is made before the picture is read, so a file that fails to load still yields a
    // texture name, with its parameters set but no image storage.
    glGenTextures(1, &texture);

    const ImageFile image(path.c_str(), 3);
    glBindTexture(GL_TEXTURE_2D, texture);
    // On a failed read, nothing is uploaded and no mipmaps are built.
    if (image.pixels != nullptr)
    {
        image.Upload(GL_TEXTURE_2D, GL_RGB, GL_RGB);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // This minification filter samples mipmaps, which only exist when glGenerateMipmap ran after a
    // successful upload.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

unsigned int LoadCubemap(std::vector<std::string> faces)
{
    const LoadTimer timer(LoadKind::cubeMaps);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    // A cube map has six faces; a longer list would run the face target into unrelated GL enums.
    const size_t faceCount = std::min<size_t>(faces.size(), 6);
    for (size_t i = 0; i < faceCount; ++i)
    {
        const ImageFile image(faces[i].c_str(), 3);
        if (image.pixels != nullptr)
            image.Upload(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), GL_RGB, GL_RGB);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Clamping on all three axes stops sampling near a face edge from wrapping to the opposite
    // side of that face.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return texture;
}

unsigned int LoadSkyboxCubemap()
{
    const std::string folder = "data/blackSphereCube";
    // Read in this order, right, left, top, bottom, back and front fill +X, -X, +Y, -Y, +Z and -Z
    // in turn.
    return LoadCubemap({folder + "/right.jpg", folder + "/left.jpg", folder + "/top.jpg",
                        folder + "/bottom.jpg", folder + "/back.jpg", folder + "/front.jpg"});
}

unsigned int SharedSkyboxCubemap(unsigned int* shared)
{
    if (shared == nullptr)
        return LoadSkyboxCubemap();
    // A zero slot means nothing has been loaded yet; later callers get the same name back without
    // reading the files again.
    if (*shared == 0)
        *shared = LoadSkyboxCubemap();
    return *shared;
}

} // namespace QuillonGL
