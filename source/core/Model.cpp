#include "core/Model.h"

#include "core/TextureLoaders.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cstring>
#include <iostream>

namespace QuillonGL
{

namespace
{

bool SamePath(const aiString& a, const aiString& b)
{
    return a.length == b.length && std::memcmp(a.data, b.data, a.length) == 0;
}

} // namespace

void Model::Load(std::string path)
{
    Assimp::Importer importer;
    // Only these three steps: vertex joining or normal generation would change the meshes the scenes expect.
    const aiScene* scene =
        importer.ReadFile(path, aiProcess_CalcTangentSpace | aiProcess_Triangulate | aiProcess_FlipUVs);
    if (scene == nullptr || scene->mFlags == AI_SCENE_FLAGS_INCOMPLETE || scene->mRootNode == nullptr)
    {
        std::cout << "ERROR::ASSIMP:: " << importer.GetErrorString() << std::endl;
        return;
    }
    // The text importer skips lines it cannot read, so a file of garbage imports as an empty scene:
    // said here, or the model would vanish from its scene without a word.
    if (scene->mNumMeshes == 0)
    {
        std::cout << "ERROR::ASSIMP:: " << path << " holds no meshes" << std::endl;
        return;
    }
    directory = path.substr(0, path.find_last_of('/'));
    ProcessNode(scene->mRootNode, scene);
}

void Model::Draw(const Shader& shader, bool useTextures)
{
    for (Mesh& mesh : meshes)
    {
        mesh.drawAsPoints = drawAsPoints;
        mesh.Draw(shader, useTextures);
    }
}

// Node transformations are not applied: the show's models are authored in their meshes' own coordinates.
void Model::ProcessNode(const aiNode* node, const aiScene* scene)
{
    for (unsigned int i = 0; i < node->mNumMeshes; ++i)
        meshes.push_back(ProcessMesh(scene->mMeshes[node->mMeshes[i]], scene));
    for (unsigned int i = 0; i < node->mNumChildren; ++i)
        ProcessNode(node->mChildren[i], scene);
}

Mesh Model::ProcessMesh(const aiMesh* mesh, const aiScene* scene)
{
    std::vector<Vertex> vertices;
    vertices.reserve(mesh->mNumVertices);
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
        vertices.push_back(vertex);
    }

    std::vector<unsigned int> indices;
    indices.reserve(size_t(mesh->mNumFaces) * 3);
    for (unsigned int f = 0; f < mesh->mNumFaces; ++f)
    {
        const aiFace& face = mesh->mFaces[f];
        indices.insert(indices.end(), face.mIndices, face.mIndices + face.mNumIndices);
    }

    std::vector<MeshTexture> textures;
    if (mesh->mMaterialIndex < scene->mNumMaterials)
    {
        const aiMaterial* material = scene->mMaterials[mesh->mMaterialIndex];
        for (const auto& [textureType, typeName] : {std::pair{aiTextureType_DIFFUSE, "texture_diffuse"},
                                                    std::pair{aiTextureType_SPECULAR, "texture_specular"},
                                                    std::pair{aiTextureType_HEIGHT, "texture_normal"}})
        {
            std::vector<MeshTexture> group = LoadMaterialTextures(material, textureType, typeName);
            textures.insert(textures.end(), group.begin(), group.end());
        }
    }
    return Mesh(std::move(vertices), std::move(indices), std::move(textures));
}

std::vector<MeshTexture> Model::LoadMaterialTextures(const aiMaterial* material, int textureType,
                                                     const std::string& typeName)
{
    const auto type = static_cast<aiTextureType>(textureType);
    std::vector<MeshTexture> result;
    const unsigned int count = aiGetMaterialTextureCount(material, type);
    for (unsigned int i = 0; i < count; ++i)
    {
        aiString path;
        aiGetMaterialTexture(material, type, i, &path);
        bool cached = false;
        for (const MeshTexture& loaded : loadedTextures)
        {
            if (SamePath(loaded.path, path))
            {
                result.push_back(loaded);
                cached = true;
                break;
            }
        }
        if (cached)
            continue;
        MeshTexture texture;
        texture.id = LoadTextureFile(path.C_Str(), directory);
        texture.type = typeName;
        texture.path = path;
        result.push_back(texture);
        loadedTextures.push_back(texture);
    }
    return result;
}

} // namespace QuillonGL
