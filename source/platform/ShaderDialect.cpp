#include "platform/ShaderDialect.h"

namespace QuillonGL
{

std::string AsGLSLES300(const std::string& source)
{
    // On one line, so only the directive below has to say where the file's own lines resume.
    static const char precisions[] = "precision highp float; precision highp int; precision highp sampler2D; "
                                     "precision highp samplerCube; precision highp sampler3D; "
                                     "precision highp sampler2DArray; precision highp sampler2DShadow;\n";
    size_t bodyStart = 0;
    int firstBodyLine = 1;
    const size_t firstText = source.find_first_not_of(" \t");
    if (firstText != std::string::npos && source.compare(firstText, 8, "#version") == 0)
    {
        const size_t end = source.find('\n');
        bodyStart = end == std::string::npos ? source.size() : end + 1;
        firstBodyLine = 2;
    }
    return "#version 300 es\n" + std::string(precisions) + "#line " + std::to_string(firstBodyLine) + "\n" +
           source.substr(bodyStart);
}

} // namespace QuillonGL
