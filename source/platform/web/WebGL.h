#pragma once

// Browser back-end of the GL API: WebGL 2, through emscripten's OpenGL ES 3.0 names. The show is written
// for OpenGL 4.3 core; the few desktop calls, enums and texture formats it uses that WebGL 2 lacks are given
// here their nearest WebGL 2 equivalent, so the rest of the code never asks which platform it runs on:
// - texture formats that WebGL 2 cannot render to become ones it can, with the same range (16-bit unsigned
//   normalised where the browser offers it, else 10-bit normalised; 16-bit float with four channels for
//   three);
// - glMapBuffer maps a write-only copy of the whole buffer, sent on unmapping; glCopyImageSubData copies
//   through a read framebuffer; glClearDepth takes a float; glPointSize does nothing (the shaders size
//   their points);
// - a uniform's value is read with its program in use, since the browser's GL finds a location through the
//   program in use whatever program the call names;
// - capabilities WebGL 2 has always on (seamless cube maps, programmable point size, multisampling of an
//   antialiased canvas) or not at all (synchronous debug output) are ignored when switched.
// Limits: no debug output and no memory queries (see GLMemory); one context.

#include <GLES3/gl3.h>

// Desktop enums the show names.
#define GL_RGB16 0x8054
// The same value names the browser's 16-bit normalised format (EXT_texture_norm16).
#define GL_RGBA16 0x805B
#define GL_PROGRAM_POINT_SIZE 0x8642
#define GL_MULTISAMPLE 0x809D
#define GL_DEBUG_OUTPUT_SYNCHRONOUS 0x8242
#define GL_TEXTURE_CUBE_MAP_SEAMLESS 0x884F
#define GL_WRITE_ONLY 0x88B9
// Uniform types a WebGL program never has, named where the show sorts uniforms by type.
#define GL_DOUBLE 0x140A
#define GL_DOUBLE_VEC2 0x8FFC
#define GL_DOUBLE_VEC3 0x8FFD
#define GL_DOUBLE_VEC4 0x8FFE

namespace QuillonGL::WebGL
{

// Set once the context exists: whether 16-bit normalised colour targets can be made.
extern bool norm16Targets;

void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                GLenum format, GLenum type, const void* pixels);
void RenderbufferStorage(GLenum target, GLenum internalFormat, GLsizei width, GLsizei height);
void Enable(GLenum capability);
void Disable(GLenum capability);
void* MapBuffer(GLenum target, GLenum access);
GLboolean UnmapBuffer(GLenum target);
void GetUniformfv(GLuint program, GLint location, GLfloat* values);
void GetUniformiv(GLuint program, GLint location, GLint* values);
void GetUniformuiv(GLuint program, GLint location, GLuint* values);
void CopyImageSubData(GLuint source, GLenum sourceTarget, GLint sourceLevel, GLint sourceX, GLint sourceY,
                      GLint sourceZ, GLuint destination, GLenum destinationTarget, GLint destinationLevel,
                      GLint destinationX, GLint destinationY, GLint destinationZ, GLsizei width,
                      GLsizei height, GLsizei depth);

} // namespace QuillonGL::WebGL

#define glTexImage2D QuillonGL::WebGL::TexImage2D
#define glRenderbufferStorage QuillonGL::WebGL::RenderbufferStorage
#define glEnable QuillonGL::WebGL::Enable
#define glDisable QuillonGL::WebGL::Disable
#define glMapBuffer QuillonGL::WebGL::MapBuffer
#define glUnmapBuffer QuillonGL::WebGL::UnmapBuffer
#define glGetUniformfv QuillonGL::WebGL::GetUniformfv
#define glGetUniformiv QuillonGL::WebGL::GetUniformiv
#define glGetUniformuiv QuillonGL::WebGL::GetUniformuiv
#define glCopyImageSubData QuillonGL::WebGL::CopyImageSubData

inline void glClearDepth(double depth)
{
    glClearDepthf(static_cast<float>(depth));
}

inline void glPointSize(float) {}
