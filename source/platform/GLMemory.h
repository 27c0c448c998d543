#pragma once

#include <cstdint>
#include <vector>

namespace QuillonGL
{

// GL memory computed from sizes: each texture's levels (every face of a cube map, every sample) and each
// renderbuffer, at the bits per texel the driver reports for their formats. What a driver pads or adds
// on top is not seen, so on a software driver the process's resident memory is the fuller figure.
namespace GLMemory
{

// The names of every texture and renderbuffer alive in the current context.
struct LiveObjects
{
    std::vector<unsigned int> textures;
    std::vector<unsigned int> renderbuffers;
};

// False when the driver cannot say what kind of texture a name is (no direct state access); every figure
// is then 0.
bool Available();
LiveObjects Live();
std::uint64_t TextureBytes(unsigned int texture);
std::uint64_t RenderbufferBytes(unsigned int renderbuffer);
// Every live texture and renderbuffer that is not in `before`.
std::uint64_t BytesAddedSince(const LiveObjects& before);
std::uint64_t Bytes(const LiveObjects& objects);

} // namespace GLMemory

} // namespace QuillonGL
