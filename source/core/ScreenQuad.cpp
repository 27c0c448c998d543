#include "core/ScreenQuad.h"

#include "core/VertexArrays.h"

#include "platform/GL.h"

namespace QuillonGL
{

void ScreenQuad::Build()
{
    // position (normalised device coordinates), texture coordinates.
    static const float quad[] = {
        -1.0f, 1.0f,  0.0f, 1.0f, //
        -1.0f, -1.0f, 0.0f, 0.0f, //
        1.0f,  -1.0f, 1.0f, 0.0f, //
        -1.0f, 1.0f,  0.0f, 1.0f, //
        1.0f,  -1.0f, 1.0f, 0.0f, //
        1.0f,  1.0f,  1.0f, 1.0f, //
    };
    ReplaceVertexArray(vao, vbo, quad, sizeof(quad), GL_STATIC_DRAW);
    FloatAttribute(0, 2, 4 * sizeof(float), 0);
    FloatAttribute(1, 2, 4 * sizeof(float), 2 * sizeof(float));
    // The array buffer stays bound; only the vertex array is released.
    glBindVertexArray(0);
}

void ScreenQuad::Draw() const
{
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

} // namespace QuillonGL
