/*
 * Builds a six-vertex square with position, normal and texture coordinates interleaved in one
 * static buffer, and draws it without an index buffer.
 */
#include "core/UnitQuad.h"

#include "core/VertexArrays.h"

#include "platform/GL.h"

namespace QuillonGL
{

void UnitQuad::Build()
{
    // position, normal, texture coordinates: two counter-clockwise triangles facing +z.
    static const float quad[] = {
        -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, //
        1.0f,  -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, //
        1.0f,  1.0f,  0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, //
        1.0f,  1.0f,  0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, //
        -1.0f, 1.0f,  0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, //
        -1.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, //
    };
    // Each vertex takes eight floats, 32 bytes: the position starts at byte 0, the normal at byte
    // 12 and the texture coordinates at byte 24.
    ReplaceVertexArray(vao, vbo, quad, sizeof(quad), GL_STATIC_DRAW);
    FloatAttribute(0, 3, 8 * sizeof(float), 0);
    FloatAttribute(1, 3, 8 * sizeof(float), 3 * sizeof(float));
    FloatAttribute(2, 2, 8 * sizeof(float), 6 * sizeof(float));
    // The VAO has already captured the buffer in the attribute calls, so unbinding both here
    // leaves the quad intact for Draw.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void UnitQuad::Draw() const
{
    glBindVertexArray(vao);
    // Six vertices make two triangles; the shared corners are repeated in the data.
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

} // namespace QuillonGL
