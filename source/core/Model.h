#pragma once

#include "core/Frustum.h"
#include "core/Mesh.h"
#include "core/MeshTexture.h"
#include "core/SharedList.h"
#include "core/SharedReads.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QuillonGL
{

class Shader;

// While one of these lives, every load of the same path shares one parse of the file: several scenes use
// the same large models, and reading them is most of start-up. Only the parsed vertices and indices are
// shared; each model still makes its own GL objects and textures. Start-up holds one; outside it every
// load reads its file, so a file rewritten later (as tests do) is read afresh. One at a time, made, used
// and destroyed on the main thread.
class ModelParseCache
{
public:
    ModelParseCache();
    ~ModelParseCache();
    ModelParseCache(const ModelParseCache&) = delete;
    ModelParseCache& operator=(const ModelParseCache&) = delete;

    // Parses `path` in a job given to `runElsewhere`; its first load waits for that parse. A file that
    // fails is named by the job, once, and its loads leave their models as they were.
    void ParseAhead(const std::string& path, const RunElsewhere& runElsewhere);
    // Files a load had to parse itself, not having been parsed ahead.
    int ParsedHere() const;
    // Files parsed ahead that no load has asked for yet.
    int Unclaimed() const;
};

// Geometry imported from a model file: its meshes in node-walk order, with their material textures loaded
// once per model.
class Model
{
public:
    // On failure prints "ERROR::ASSIMP:: <reason>" and leaves the model as it was.
    void Load(std::string path);
    void Draw(const Shader& shader, bool useTextures);

    std::vector<Mesh> meshes;
    // Holds every vertex of every mesh; set by Load.
    BoundingSphere bounds;
    std::vector<MeshTexture> loadedTextures;
    bool drawAsPoints = false;
    std::string directory;

    // A file's meshes as read, before anything goes to the GPU. Every model loaded from one parse shares
    // its lists.
    struct ParsedMesh
    {
        SharedList<Vertex> vertices;
        SharedList<unsigned int> indices;
        // The material's texture paths with the sampler type each is bound as, in binding order.
        std::vector<std::pair<std::string, std::string>> textures;
    };

private:
    MeshTexture LoadMaterialTexture(const std::string& typeName, const std::string& path);
};

} // namespace QuillonGL
