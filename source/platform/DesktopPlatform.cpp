// Desktop back-end of the small platform differences: OpenGL 4.3 core takes the show's shaders as written.
#include "platform/ShaderDialect.h"

namespace QuillonGL
{

std::string ShaderSourceForPlatform(const std::string& source)
{
    return source;
}

} // namespace QuillonGL
