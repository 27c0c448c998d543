#pragma once

#include "core/Mesh.h"
#include "core/MeshTexture.h"

#include <string>
#include <vector>

struct aiMesh;
struct aiMaterial;
struct aiNode;
struct aiScene;

namespace QuillonGL
{

class Shader;

// Geometry imported from a model file: its meshes in node-walk order, with their material textures loaded
// once per model.
class Model
{
public:
    // On failure prints "ERROR::ASSIMP:: <reason>" and leaves the model as it was.
    void Load(std::string path);
    void Draw(const Shader& shader, bool useTextures);

    std::vector<Mesh> meshes;
    std::vector<MeshTexture> loadedTextures;
    bool drawAsPoints = false;
    std::string directory;

private:
    void ProcessNode(const aiNode* node, const aiScene* scene);
    Mesh ProcessMesh(const aiMesh* mesh, const aiScene* scene);
    std::vector<MeshTexture> LoadMaterialTextures(const aiMaterial* material, int textureType,
                                                  const std::string& typeName);
};

} // namespace QuillonGL
