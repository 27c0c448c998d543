#pragma once

namespace QuillonGL
{

// A linked GL program built from one vertex and one fragment source file. Failures are reported on
// standard output and the (unlinked) program is kept, so the show goes on without that pass.
class Shader
{
public:
    // An empty slot for owners that build their programs later, in their Init.
    Shader() = default;
    Shader(const char* vertexPath, const char* fragmentPath);

    unsigned int ID = 0;

private:
    static void CheckCompileErrors(unsigned int object, const char* type);
};

} // namespace QuillonGL
