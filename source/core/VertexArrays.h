#pragma once

#include <cstddef>

namespace QuillonGL
{

// Makes `vao` and `vbo` anew, deleting the objects they named so that building again leaks nothing, and
// fills the buffer with `bytes` of `data` for `usage`. Leaves both bound for the attribute calls.
void ReplaceVertexArray(unsigned int& vao, unsigned int& vbo, const void* data, size_t bytes,
                        unsigned int usage);

// Enables attribute `index` as `components` floats at `offset` bytes into vertices `stride` bytes apart,
// read from the bound array buffer.
void FloatAttribute(unsigned int index, int components, size_t stride, size_t offset);

} // namespace QuillonGL
