#pragma once

#include <string>

namespace QuillonGL
{

// One material texture of a mesh. `path` is the material's own text, the key of a model's texture cache.
struct MeshTexture
{
    unsigned int id = 0;
    std::string type;
    std::string path;
};

} // namespace QuillonGL
