/*
 * Wraps the usual setup of a vertex array and its buffer: create or replace the pair, upload the
 * bytes, then describe each float attribute against the bound buffer.
 */
#include "core/VertexArrays.h"

#include "platform/GL.h"

namespace QuillonGL
{

void ReplaceVertexArray(unsigned int& vao, unsigned int& vbo, const void* data, size_t bytes,
                        unsigned int usage)
{
    // A nonzero vao is taken to mean that both objects exist, so they are deleted together.
    if (vao != 0)
    {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
    }
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
}

void FloatAttribute(unsigned int index, int components, size_t stride, size_t offset)
{
    glEnableVertexAttribArray(index);
    // While an array buffer is bound, GL reads this pointer argument as a byte offset into that
    // buffer.
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<void*>(offset));
}

} // namespace QuillonGL
