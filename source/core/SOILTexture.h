#pragma once

namespace QuillonGL
{

// One 2-D texture loaded from a picture. The GL texture is never released: it lives with the context.
class SOILTexture
{
public:
    virtual ~SOILTexture() {}

    // Loads the picture at `path` as RGBA when `alpha` is set, otherwise as RGB. A file that cannot be
    // read leaves `id` naming a texture without an image and prints one line naming the file.
    void Load(const char* path, bool alpha);

    unsigned int id = 0;
};

} // namespace QuillonGL
