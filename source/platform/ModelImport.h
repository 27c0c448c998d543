#pragma once

#include "platform/Vertex.h"

#include <string>
#include <vector>

namespace QuillonGL
{

// One material texture as the model file names it: the sampler type it is bound as ("texture_diffuse",
// "texture_specular", "texture_normal") and the material's own path text.
struct ImportedTexture
{
    std::string type;
    std::string path;
};

// One mesh as read from a model file: a vertex per face corner (no joining), triangles (points stay single
// indices), texture coordinates with v flipped, tangents in the plane of each vertex's normal.
struct ImportedMesh
{
    std::vector<Vertex> vertices;
    std::vector<unsigned int> indices;
    std::vector<ImportedTexture> textures;
};

// The platform's model reader, chosen by the build. Appends the file's meshes in node-walk order and
// returns true, or leaves `meshes` alone, sets `error` to the reason and returns false.
bool ImportModelFile(const std::string& path, std::vector<ImportedMesh>& meshes, std::string& error);

// A reader of Wavefront OBJ text (whatever the file is named) that builds anywhere: it makes the same meshes
// as the desktop's importer does from the show's files. Same contract as ImportModelFile.
bool ImportObjFile(const std::string& path, std::vector<ImportedMesh>& meshes, std::string& error);

} // namespace QuillonGL
