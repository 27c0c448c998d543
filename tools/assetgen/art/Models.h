#pragma once

#include <string>
#include <vector>

namespace QuillonGL::AssetGen
{

// Every model of the show, written as OBJ text (the sphere "s.qvx" too). Each model's material choice
// is noted where it is built: most models name no picture, because the scenes bind their own picture on
// unit 0 and then draw with the model's textures switched on, which would replace it.
class Models
{
public:
    // Writes all models into dataDir; returns the names of the files that could not be written.
    static std::vector<std::string> Generate(const std::string& dataDir);
};

} // namespace QuillonGL::AssetGen
