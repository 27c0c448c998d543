#pragma once

#include "core/MeshTexture.h"
#include "platform/Vertex.h"

#include <vector>

namespace QuillonGL
{

class Shader;

// One imported mesh on the GPU. Copies share the GL names; nothing is deleted before the context ends.
class Mesh
{
public:
    Mesh() = default;
    // Takes the three lists and uploads them.
    Mesh(std::vector<Vertex> vertices, std::vector<unsigned int> indices, std::vector<MeshTexture> textures);

    // With `useTextures`, binds texture i on unit i and sets "<type><n>" to i; the active unit is left at the
    // last texture's unit.
    void Draw(const Shader& shader, bool useTextures);

    bool drawAsPoints = false;
    std::vector<Vertex> vertices;
    std::vector<unsigned int> indices;
    std::vector<MeshTexture> textures;
    unsigned int vao = 0;
    unsigned int vbo = 0;
    unsigned int ebo = 0;

private:
    void Upload();
};

} // namespace QuillonGL
