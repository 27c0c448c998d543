#pragma once

#include <string>

namespace QuillonGL
{

// A linked GL program built from one vertex and one fragment source file. Failures are reported on
// standard output and the (unlinked) program is kept, so the show goes on without that pass.
class Shader
{
public:
    // An empty slot for owners that build their programs later, in their Init.
    Shader() = default;
    // Builds the program and enters it in the ShaderRegistry, so that it can be rebuilt from its files.
    Shader(const char* vertexPath, const char* fragmentPath);

    // Builds `program` again from the two files, keeping its name: the new stages are compiled and linked
    // on their own first, and only once they link do they replace the program's, which takes its uniform
    // values (sampler units among them) over from before. False, with the program untouched, when a file
    // cannot be read or a stage does not compile or link; `log` then says why, each line of the driver's
    // log preceded by the file it is about.
    static bool Rebuild(unsigned int program, const char* vertexPath, const char* fragmentPath,
                        std::string& log);

    unsigned int ID = 0;

private:
    static void CheckCompileErrors(unsigned int object, const char* type);
    // Both files' texts, or false when either cannot be read (both are then left empty).
    static bool ReadSources(const char* vertexPath, const char* fragmentPath, std::string& vertexCode,
                            std::string& fragmentCode);
};

} // namespace QuillonGL
