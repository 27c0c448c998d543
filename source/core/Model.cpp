#include "core/Model.h"

#include "core/SharedReads.h"
#include "core/StartupReport.h"
#include "core/TextureLoaders.h"

#include "platform/ModelImport.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace QuillonGL
{

namespace
{

using ParsedModel = std::vector<Model::ParsedMesh>;

// Centred on the box around the vertices: not the smallest sphere, but never one that misses a vertex.
BoundingSphere EnclosingSphere(const std::vector<Mesh>& meshes)
{
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const Mesh& mesh : meshes)
        for (const Vertex& vertex : mesh.vertices)
        {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
    BoundingSphere sphere;
    if (low.x > high.x)
        return sphere;
    sphere.center = 0.5f * (low + high);
    float squared = 0.0f;
    for (const Mesh& mesh : meshes)
        for (const Vertex& vertex : mesh.vertices)
        {
            const glm::vec3 d = vertex.position - sphere.center;
            squared = std::max(squared, glm::dot(d, d));
        }
    sphere.radius = std::sqrt(squared);
    return sphere;
}

SharedReads<ParsedModel>* parseCache = nullptr;

// Null, after printing the importer's reason, when the file cannot be read.
std::shared_ptr<const ParsedModel> Parse(const std::string& path)
{
    std::vector<ImportedMesh> imported;
    std::string error;
    if (!ImportModelFile(path, imported, error))
    {
        std::cout << "ERROR::ASSIMP:: " << error << std::endl;
        return nullptr;
    }
    // The text importer skips lines it cannot read, so a file of garbage imports as an empty scene:
    // said here, or the model would vanish from its scene without a word.
    if (imported.empty())
    {
        std::cout << "ERROR::ASSIMP:: " << path << " holds no meshes" << std::endl;
        return nullptr;
    }
    auto parsed = std::make_shared<ParsedModel>();
    parsed->reserve(imported.size());
    for (ImportedMesh& mesh : imported)
    {
        Model::ParsedMesh& kept = parsed->emplace_back();
        kept.vertices = std::move(mesh.vertices);
        kept.indices = std::move(mesh.indices);
        for (const ImportedTexture& texture : mesh.textures)
            kept.textures.emplace_back(texture.type, texture.path);
    }
    return parsed;
}

// The parse shared through the cache while one lives.
std::shared_ptr<const ParsedModel> SharedParse(const std::string& path)
{
    if (parseCache == nullptr)
        return Parse(path);
    return parseCache->Get(path, [&path] { return Parse(path); });
}

} // namespace

ModelParseCache::ModelParseCache()
{
    parseCache = new SharedReads<ParsedModel>();
}

ModelParseCache::~ModelParseCache()
{
    delete parseCache;
    parseCache = nullptr;
}

void ModelParseCache::ParseAhead(const std::string& path, const RunElsewhere& runElsewhere)
{
    // The importer keeps its state in its own object, so files can be parsed on several threads at once.
    parseCache->Ahead(path, runElsewhere, [path] { return Parse(path); });
}

int ModelParseCache::ParsedHere() const
{
    return parseCache->readHere;
}

int ModelParseCache::Unclaimed() const
{
    return parseCache->Unclaimed();
}

void Model::Load(std::string path)
{
    const LoadTimer timer(LoadKind::models);
    const std::shared_ptr<const ParsedModel> parsed = SharedParse(path);
    if (parsed == nullptr)
        return;
    directory = path.substr(0, path.find_last_of('/'));
    for (const ParsedMesh& mesh : *parsed)
    {
        std::vector<MeshTexture> textures;
        for (const auto& [typeName, texturePath] : mesh.textures)
            textures.push_back(LoadMaterialTexture(typeName, texturePath));
        meshes.emplace_back(mesh.vertices, mesh.indices, std::move(textures));
    }
    bounds = EnclosingSphere(meshes);
}

void Model::Draw(const Shader& shader, bool useTextures)
{
    for (Mesh& mesh : meshes)
    {
        mesh.drawAsPoints = drawAsPoints;
        mesh.Draw(shader, useTextures);
    }
}

// A picture named by several meshes of this model is loaded once; the first load fixes its sampler type.
MeshTexture Model::LoadMaterialTexture(const std::string& typeName, const std::string& path)
{
    for (const MeshTexture& loaded : loadedTextures)
        if (loaded.path == path)
            return loaded;
    MeshTexture texture;
    texture.id = LoadTextureFile(path.c_str(), directory);
    texture.type = typeName;
    texture.path = path;
    loadedTextures.push_back(texture);
    return texture;
}

} // namespace QuillonGL
