#pragma once

namespace QuillonGL
{

// The full-screen quad in normalised device coordinates: attribute 0 position (vec2), 1 texture
// coordinates (vec2). Draw: bind `vao`, glDrawArrays(GL_TRIANGLES, 0, 6), bind 0.
class ScreenQuad
{
public:
    void Build();

    unsigned int vao = 0;
    unsigned int vbo = 0;
};

} // namespace QuillonGL
