// The desktop GL calls WebGL 2 lacks, each done the WebGL 2 way (see WebGL.h).
#include "platform/web/WebGL.h"

#include <vector>

// Below, the names are the browser's own calls again.
#undef glTexImage2D
#undef glRenderbufferStorage
#undef glEnable
#undef glDisable
#undef glMapBuffer
#undef glUnmapBuffer
#undef glGetUniformfv
#undef glGetUniformiv
#undef glGetUniformuiv
#undef glCopyImageSubData

namespace QuillonGL::WebGL
{

bool norm16Targets = false;

void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                GLenum format, GLenum type, const void* pixels)
{
    // Only empty targets change format: a picture's texels are handed over as they are.
    if (pixels == nullptr)
    {
        if (internalFormat == GL_RGB16)
        {
            // Unsigned normalised, so clamped to 0..1 as on the desktop (half floats would keep what a
            // scene writes above 1, and its bloom would glow brighter). Without 16 bits, 10: at 8 the Tube's
            // faint particles, added up by the thousand, round away.
            if (norm16Targets)
                glTexImage2D(target, level, GL_RGBA16, width, height, border, GL_RGBA, GL_UNSIGNED_SHORT,
                             nullptr);
            else
                glTexImage2D(target, level, GL_RGB10_A2, width, height, border, GL_RGBA,
                             GL_UNSIGNED_INT_2_10_10_10_REV, nullptr);
            return;
        }
        if (internalFormat == GL_RGB16F)
        {
            glTexImage2D(target, level, GL_RGBA16F, width, height, border, GL_RGBA, GL_HALF_FLOAT, nullptr);
            return;
        }
        // Float targets are made from floats: the desktop's drivers accept any type with no texels given.
        if (internalFormat == GL_R16F || internalFormat == GL_RG16F || internalFormat == GL_RGBA16F ||
            internalFormat == GL_R32F || internalFormat == GL_RG32F || internalFormat == GL_RGBA32F)
        {
            glTexImage2D(target, level, internalFormat, width, height, border, format, GL_FLOAT, nullptr);
            return;
        }
        // An unsized RGB target made from floats is 8 bits a channel on the desktop too.
        if (internalFormat == GL_RGB && type == GL_FLOAT)
        {
            glTexImage2D(target, level, GL_RGB8, width, height, border, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
            return;
        }
    }
    // One-channel pictures need a sized format in WebGL 2.
    if (internalFormat == GL_RED && type == GL_UNSIGNED_BYTE)
        internalFormat = GL_R8;
    else if (internalFormat == GL_RG && type == GL_UNSIGNED_BYTE)
        internalFormat = GL_RG8;
    glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

void RenderbufferStorage(GLenum target, GLenum internalFormat, GLsizei width, GLsizei height)
{
    // The desktop's unsized depth is 24 bits on the drivers the show is checked on.
    if (internalFormat == GL_DEPTH_COMPONENT)
        internalFormat = GL_DEPTH_COMPONENT24;
    glRenderbufferStorage(target, internalFormat, width, height);
}

namespace
{

bool AlwaysOnOrAbsent(GLenum capability)
{
    return capability == GL_PROGRAM_POINT_SIZE || capability == GL_MULTISAMPLE ||
           capability == GL_DEBUG_OUTPUT_SYNCHRONOUS || capability == GL_TEXTURE_CUBE_MAP_SEAMLESS;
}

} // namespace

void Enable(GLenum capability)
{
    if (!AlwaysOnOrAbsent(capability))
        glEnable(capability);
}

void Disable(GLenum capability)
{
    if (!AlwaysOnOrAbsent(capability))
        glDisable(capability);
}

namespace
{

// WebGL 2 cannot map a buffer at all: the mapping is a copy in the program's memory, sent whole on unmapping.
struct Mapping
{
    GLenum target = 0;
    std::vector<unsigned char> bytes;
} mapping;

} // namespace

void* MapBuffer(GLenum target, GLenum)
{
    GLint size = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    if (mapping.target != 0 || size <= 0)
        return nullptr;
    mapping.target = target;
    mapping.bytes.resize(static_cast<size_t>(size));
    return mapping.bytes.data();
}

GLboolean UnmapBuffer(GLenum target)
{
    if (mapping.target != target)
        return GL_FALSE;
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(mapping.bytes.size()), mapping.bytes.data());
    mapping.target = 0;
    return GL_TRUE;
}

namespace
{

// Runs `read` with `program` in use, and puts back the program that was.
template <typename Read> void WithProgram(GLuint program, Read read)
{
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    if (static_cast<GLuint>(current) != program)
        glUseProgram(program);
    read();
    if (static_cast<GLuint>(current) != program)
        glUseProgram(static_cast<GLuint>(current));
}

} // namespace

void GetUniformfv(GLuint program, GLint location, GLfloat* values)
{
    WithProgram(program, [&] { glGetUniformfv(program, location, values); });
}

void GetUniformiv(GLuint program, GLint location, GLint* values)
{
    WithProgram(program, [&] { glGetUniformiv(program, location, values); });
}

void GetUniformuiv(GLuint program, GLint location, GLuint* values)
{
    WithProgram(program, [&] { glGetUniformuiv(program, location, values); });
}

void CopyImageSubData(GLuint source, GLenum sourceTarget, GLint sourceLevel, GLint sourceX, GLint sourceY,
                      GLint sourceZ, GLuint destination, GLenum destinationTarget, GLint destinationLevel,
                      GLint destinationX, GLint destinationY, GLint destinationZ, GLsizei width,
                      GLsizei height, GLsizei depth)
{
    // A cube map's "z" is its face.
    auto image = [](GLenum target, GLint z)
    { return target == GL_TEXTURE_CUBE_MAP ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + z) : target; };
    GLint readFramebuffer = 0;
    GLint boundTexture = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    const GLenum binding =
        destinationTarget == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D;
    glGetIntegerv(binding, &boundTexture);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindTexture(destinationTarget, destination);
    for (GLsizei layer = 0; layer < depth; ++layer)
    {
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                               image(sourceTarget, sourceZ + layer), source, sourceLevel);
        glCopyTexSubImage2D(image(destinationTarget, destinationZ + layer), destinationLevel, destinationX,
                            destinationY, sourceX, sourceY, width, height);
    }
    glBindTexture(destinationTarget, static_cast<GLuint>(boundTexture));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    glDeleteFramebuffers(1, &framebuffer);
}

} // namespace QuillonGL::WebGL
