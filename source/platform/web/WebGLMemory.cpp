// Browser back-end of the GL memory report: WebGL 2 can neither list a context's objects nor tell a texture's
// size by name, so nothing is measured and the report says so (Available is false).
#include "platform/GLMemory.h"

namespace QuillonGL::GLMemory
{

bool Available()
{
    return false;
}

LiveObjects Live()
{
    return {};
}

std::uint64_t TextureBytes(unsigned int)
{
    return 0;
}

std::uint64_t RenderbufferBytes(unsigned int)
{
    return 0;
}

std::uint64_t BytesAddedSince(const LiveObjects&)
{
    return 0;
}

std::uint64_t Bytes(const LiveObjects&)
{
    return 0;
}

} // namespace QuillonGL::GLMemory
