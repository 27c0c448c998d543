// Model import on the desktop: every format the installed importer reads, detected by content (the show's
// models are OBJ text, one of them under another name). Needs the importer's library.
#include "platform/ModelImport.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <utility>

namespace QuillonGL
{

namespace
{

ImportedMesh ImportMesh(const aiMesh* mesh, const aiScene* scene)
{
    ImportedMesh imported;
    imported.vertices.reserve(mesh->mNumVertices);
    for (unsigned int i = 0; i < mesh->mNumVertices; ++i)
    {
        Vertex vertex{};
        vertex.position = glm::vec3(mesh->mVertices[i].x, mesh->mVertices[i].y, mesh->mVertices[i].z);
        if (mesh->mNormals != nullptr)
            vertex.normal = glm::vec3(mesh->mNormals[i].x, mesh->mNormals[i].y, mesh->mNormals[i].z);
        if (mesh->mTextureCoords[0] != nullptr)
            vertex.texCoords = glm::vec2(mesh->mTextureCoords[0][i].x, mesh->mTextureCoords[0][i].y);
        if (mesh->mTangents != nullptr)
            vertex.tangent = glm::vec3(mesh->mTangents[i].x, mesh->mTangents[i].y, mesh->mTangents[i].z);
        imported.vertices.push_back(vertex);
    }

    imported.indices.reserve(size_t(mesh->mNumFaces) * 3);
    for (unsigned int f = 0; f < mesh->mNumFaces; ++f)
    {
        const aiFace& face = mesh->mFaces[f];
        imported.indices.insert(imported.indices.end(), face.mIndices, face.mIndices + face.mNumIndices);
    }

    if (mesh->mMaterialIndex < scene->mNumMaterials)
    {
        const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
        for (const auto& [type, typeName] : {std::pair{aiTextureType_DIFFUSE, "texture_diffuse"},
                                             std::pair{aiTextureType_SPECULAR, "texture_specular"},
                                             std::pair{aiTextureType_HEIGHT, "texture_normal"}})
        {
            const unsigned int count = aiGetMaterialTextureCount(material, type);
            for (unsigned int i = 0; i < count; ++i)
            {
                aiString path;
                aiGetMaterialTexture(material, type, i, &path);
                imported.textures.push_back({typeName, std::string(path.data, path.length)});
            }
        }
    }
    return imported;
}

// Node transformations are not applied: the show's models are authored in their meshes' own coordinates.
void ImportNode(const aiNode* node, const aiScene* scene, std::vector<ImportedMesh>& meshes)
{
    for (unsigned int i = 0; i < node->mNumMeshes; ++i)
        meshes.push_back(ImportMesh(scene->mMeshes[node->mMeshes[i]], scene));
    for (unsigned int i = 0; i < node->mNumChildren; ++i)
        ImportNode(node->mChildren[i], scene, meshes);
}

} // namespace

bool ImportModelFile(const std::string& path, std::vector<ImportedMesh>& meshes, std::string& error)
{
    Assimp::Importer importer;
    // Only these three steps: vertex joining or normal generation would change the meshes the scenes expect.
    const aiScene* scene =
        importer.ReadFile(path, aiProcess_CalcTangentSpace | aiProcess_Triangulate | aiProcess_FlipUVs);
    if (scene == nullptr || scene->mFlags == AI_SCENE_FLAGS_INCOMPLETE || scene->mRootNode == nullptr)
    {
        error = importer.GetErrorString();
        return false;
    }
    ImportNode(scene->mRootNode, scene, meshes);
    return true;
}

} // namespace QuillonGL
