// Any bytes as a model file for the portable OBJ reader, with a material library: the input up to its first
// zero byte is the model, the rest is "m.mtl" beside it. Read from files, as the reader only takes a path.
#include "FuzzCheck.h"

#include "platform/ModelImport.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

std::string folder;

void Write(const std::string& path, const char* bytes, size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes, std::streamsize(size));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // One folder per process: parallel fuzzing jobs must not share their files.
    folder = "/tmp/emberfall-obj-fuzz-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    size_t split = 0;
    while (split < size && bytes[split] != '\0')
        ++split;
    Write(folder + "/model.obj", bytes, split);
    Write(folder + "/m.mtl", bytes + std::min(split + 1, size), size - std::min(split + 1, size));

    std::vector<QuillonGL::ImportedMesh> meshes;
    std::string error;
    if (!QuillonGL::ImportObjFile(folder + "/model.obj", meshes, error))
    {
        FuzzRequire(!error.empty(), "a refused file has a reason");
        FuzzRequire(meshes.empty(), "a refused file adds no meshes");
        return 0;
    }
    for (const QuillonGL::ImportedMesh& mesh : meshes)
    {
        FuzzRequire(!mesh.indices.empty(), "a mesh has something to draw");
        for (unsigned int index : mesh.indices)
            FuzzRequire(index < mesh.vertices.size(), "every index names a vertex of its mesh");
        for (const QuillonGL::ImportedTexture& texture : mesh.textures)
            FuzzRequire(texture.type == "texture_diffuse" || texture.type == "texture_specular" ||
                            texture.type == "texture_normal",
                        "a texture is bound as one of the three sampler types");
    }
    return 0;
}
