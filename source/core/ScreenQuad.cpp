#include "core/ScreenQuad.h"

#include <epoxy/gl.h>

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
    // Building again replaces the objects instead of leaking them.
    if (vao != 0)
    {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
    }
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
}

} // namespace QuillonGL
