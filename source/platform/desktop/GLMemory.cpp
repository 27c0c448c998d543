// Desktop back-end of the GL memory report: OpenGL 4.3 core names a context's live objects (glIs*) and each
// texture level's size and format, so every texture and renderbuffer is found and added up. Needs the
// context current on the calling thread; what the driver pads or keeps besides is not seen.
#include "platform/GLMemory.h"

#include "platform/GL.h"

#include <algorithm>

namespace QuillonGL
{

namespace GLMemory
{

namespace
{

// Names are handed out from the lowest free one, so live names sit close together; a run of this many
// unused names means there are no more.
constexpr unsigned int unusedRunToStop = 4096;

template <class IsName> std::vector<unsigned int> ScanNames(IsName isName)
{
    std::vector<unsigned int> names;
    unsigned int unused = 0;
    for (unsigned int name = 1; unused < unusedRunToStop; ++name)
    {
        if (isName(name) == GL_TRUE)
        {
            names.push_back(name);
            unused = 0;
        }
        else
        {
            ++unused;
        }
    }
    return names;
}

std::uint64_t BitsPerTexel(GLint red, GLint green, GLint blue, GLint alpha, GLint depth, GLint stencil)
{
    return static_cast<std::uint64_t>(red + green + blue + alpha + depth + stencil);
}

// One image of a bound texture: `target` is the texture's target, or a cube face.
std::uint64_t ImageBytes(GLenum target, GLint level)
{
    GLint width = 0, height = 0, depth = 0;
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_DEPTH, &depth);
    if (width <= 0)
        return 0;
    GLint compressed = GL_FALSE;
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_COMPRESSED, &compressed);
    if (compressed == GL_TRUE)
    {
        GLint size = 0;
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &size);
        return static_cast<std::uint64_t>(size);
    }
    GLint bits[6] = {};
    const GLenum sizes[6] = {GL_TEXTURE_RED_SIZE,   GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE,
                             GL_TEXTURE_ALPHA_SIZE, GL_TEXTURE_DEPTH_SIZE, GL_TEXTURE_STENCIL_SIZE};
    for (int i = 0; i < 6; ++i)
        glGetTexLevelParameteriv(target, level, sizes[i], &bits[i]);
    GLint samples = 0;
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_SAMPLES, &samples);
    const std::uint64_t texels =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(std::max(height, 1)) *
        static_cast<std::uint64_t>(std::max(depth, 1)) * static_cast<std::uint64_t>(std::max(samples, 1));
    return texels * BitsPerTexel(bits[0], bits[1], bits[2], bits[3], bits[4], bits[5]) / 8;
}

GLenum BindingOf(GLenum target)
{
    switch (target)
    {
    case GL_TEXTURE_1D:
        return GL_TEXTURE_BINDING_1D;
    case GL_TEXTURE_1D_ARRAY:
        return GL_TEXTURE_BINDING_1D_ARRAY;
    case GL_TEXTURE_2D_ARRAY:
        return GL_TEXTURE_BINDING_2D_ARRAY;
    case GL_TEXTURE_3D:
        return GL_TEXTURE_BINDING_3D;
    case GL_TEXTURE_CUBE_MAP:
        return GL_TEXTURE_BINDING_CUBE_MAP;
    case GL_TEXTURE_CUBE_MAP_ARRAY:
        return GL_TEXTURE_BINDING_CUBE_MAP_ARRAY;
    case GL_TEXTURE_RECTANGLE:
        return GL_TEXTURE_BINDING_RECTANGLE;
    case GL_TEXTURE_2D_MULTISAMPLE:
        return GL_TEXTURE_BINDING_2D_MULTISAMPLE;
    case GL_TEXTURE_2D_MULTISAMPLE_ARRAY:
        return GL_TEXTURE_BINDING_2D_MULTISAMPLE_ARRAY;
    case GL_TEXTURE_BUFFER:
        return GL_TEXTURE_BINDING_BUFFER;
    default:
        return GL_TEXTURE_BINDING_2D;
    }
}

} // namespace

bool Available()
{
    return epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_direct_state_access");
}

LiveObjects Live()
{
    if (!Available())
        return {};
    return LiveObjects{ScanNames([](unsigned int name) { return glIsTexture(name); }),
                       ScanNames([](unsigned int name) { return glIsRenderbuffer(name); })};
}

std::uint64_t TextureBytes(unsigned int texture)
{
    if (!Available() || glIsTexture(texture) != GL_TRUE)
        return 0;
    GLint target = 0;
    glGetTextureParameteriv(texture, GL_TEXTURE_TARGET, &target);
    // A buffer texture's storage is its buffer's, counted with the vertex data, not here.
    if (target == 0 || target == GL_TEXTURE_BUFFER)
        return 0;
    // The level queries go through the binding, which answers for each cube face on its own; the unit's
    // binding is put back afterwards.
    const GLenum bindingTarget = static_cast<GLenum>(target);
    GLint previous = 0;
    glGetIntegerv(BindingOf(bindingTarget), &previous);
    glBindTexture(bindingTarget, texture);
    const bool cube = bindingTarget == GL_TEXTURE_CUBE_MAP;
    const GLenum firstImage = cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : bindingTarget;
    // Asking past the level where the largest side reaches 1 is an error, so the chain ends there.
    GLint largest = 0;
    for (GLenum side : {GL_TEXTURE_WIDTH, GL_TEXTURE_HEIGHT, GL_TEXTURE_DEPTH})
    {
        GLint length = 0;
        glGetTexLevelParameteriv(firstImage, 0, side, &length);
        largest = std::max(largest, length);
    }
    const bool multisample =
        bindingTarget == GL_TEXTURE_2D_MULTISAMPLE || bindingTarget == GL_TEXTURE_2D_MULTISAMPLE_ARRAY;
    std::uint64_t bytes = 0;
    for (GLint level = 0; level == 0 || (!multisample && (largest >> level) > 0); ++level)
    {
        if (cube)
            for (GLenum face = 0; face < 6; ++face)
                bytes += ImageBytes(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level);
        else
            bytes += ImageBytes(bindingTarget, level);
    }
    glBindTexture(bindingTarget, static_cast<GLuint>(previous));
    return bytes;
}

std::uint64_t RenderbufferBytes(unsigned int renderbuffer)
{
    if (!Available() || glIsRenderbuffer(renderbuffer) != GL_TRUE)
        return 0;
    GLint width = 0, height = 0, samples = 0;
    glGetNamedRenderbufferParameteriv(renderbuffer, GL_RENDERBUFFER_WIDTH, &width);
    glGetNamedRenderbufferParameteriv(renderbuffer, GL_RENDERBUFFER_HEIGHT, &height);
    glGetNamedRenderbufferParameteriv(renderbuffer, GL_RENDERBUFFER_SAMPLES, &samples);
    GLint bits[6] = {};
    const GLenum sizes[6] = {GL_RENDERBUFFER_RED_SIZE,   GL_RENDERBUFFER_GREEN_SIZE,
                             GL_RENDERBUFFER_BLUE_SIZE,  GL_RENDERBUFFER_ALPHA_SIZE,
                             GL_RENDERBUFFER_DEPTH_SIZE, GL_RENDERBUFFER_STENCIL_SIZE};
    for (int i = 0; i < 6; ++i)
        glGetNamedRenderbufferParameteriv(renderbuffer, sizes[i], &bits[i]);
    const std::uint64_t texels = static_cast<std::uint64_t>(std::max(width, 0)) *
                                 static_cast<std::uint64_t>(std::max(height, 0)) *
                                 static_cast<std::uint64_t>(std::max(samples, 1));
    return texels * BitsPerTexel(bits[0], bits[1], bits[2], bits[3], bits[4], bits[5]) / 8;
}

std::uint64_t Bytes(const LiveObjects& objects)
{
    std::uint64_t bytes = 0;
    for (unsigned int texture : objects.textures)
        bytes += TextureBytes(texture);
    for (unsigned int renderbuffer : objects.renderbuffers)
        bytes += RenderbufferBytes(renderbuffer);
    return bytes;
}

std::uint64_t BytesAddedSince(const LiveObjects& before)
{
    // Both lists come out of the scan in ascending order.
    const LiveObjects now = Live();
    LiveObjects added;
    std::set_difference(now.textures.begin(), now.textures.end(), before.textures.begin(),
                        before.textures.end(), std::back_inserter(added.textures));
    std::set_difference(now.renderbuffers.begin(), now.renderbuffers.end(), before.renderbuffers.begin(),
                        before.renderbuffers.end(), std::back_inserter(added.renderbuffers));
    return Bytes(added);
}

} // namespace GLMemory

} // namespace QuillonGL
