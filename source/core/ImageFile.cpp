#include "core/ImageFile.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <cstdio>
#include <iostream>

namespace QuillonGL
{

ImageFile::ImageFile(const char* path, int channels)
{
    FILE* file = std::fopen(path, "rb");
    if (file != nullptr)
    {
        pixels = stbi_load_from_file(file, &width, &height, &fileChannels, channels);
        std::fclose(file);
    }
    if (pixels == nullptr)
        std::cout << "ERROR::TEXTURE:: Failed to load " << path << std::endl;
}

ImageFile::~ImageFile()
{
    if (pixels != nullptr)
        stbi_image_free(pixels);
}

void ImageFile::Upload(unsigned int target, int internalFormat, unsigned int format) const
{
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(target, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
}

} // namespace QuillonGL
