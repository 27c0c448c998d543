#pragma once

#include "core/MeshTexture.h"
#include "core/SharedList.h"
#include "platform/Vertex.h"

#include <vector>

namespace QuillonGL
{

class Shader;

// One imported mesh on the GPU. Copies share the GL names and the vertex and index lists kept after the
// upload; nothing is deleted before the context ends.
class Mesh
{
public:
    Mesh() = default;
    // Takes the three lists and uploads them.
    Mesh(SharedList<Vertex> vertices, SharedList<unsigned int> indices, std::vector<MeshTexture> textures);

    // With `useTextures`, binds texture i on unit i and sets "<type><n>" to i; the active unit is left at the
    // last texture's unit.
    void Draw(const Shader& shader, bool useTextures);

    bool drawAsPoints = false;
    SharedList<Vertex> vertices;
    SharedList<unsigned int> indices;
    std::vector<MeshTexture> textures;
    unsigned int vao = 0;
    unsigned int vbo = 0;
    unsigned int ebo = 0;

private:
    void Upload();
};

} // namespace QuillonGL
