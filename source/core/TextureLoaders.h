#pragma once

#include <string>
#include <vector>

namespace QuillonGL
{

// A mipmapped RGB texture from `folder` + "/" + `fileName` (the model importer's loader).
unsigned int LoadTextureFile(const char* fileName, const std::string& folder);

// A cube map from six RGB pictures in the order +X, -X, +Y, -Y, +Z, -Z. A face whose file cannot be read
// stays empty; the others still load. Entries past the sixth are ignored.
unsigned int LoadCubemap(std::vector<std::string> faces);

// The show's one sky box, from data/blackSphereCube (right, left, top, bottom, back, front).
unsigned int LoadSkyboxCubemap();
// The sky box held in `*shared`, loaded into it by the first caller, so scenes that all use the same
// pictures hold one copy; with no `shared`, a sky box of the caller's own.
unsigned int SharedSkyboxCubemap(unsigned int* shared);

} // namespace QuillonGL
