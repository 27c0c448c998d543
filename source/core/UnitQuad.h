#pragma once

namespace QuillonGL
{

// A 2x2 textured square in the z = 0 plane facing +z, with normals (attributes 0, 1, 2 as for models).
// Draw: bind `vao`, glDrawArrays(GL_TRIANGLES, 0, 6), bind 0.
class UnitQuad
{
public:
    void Build();

    unsigned int vao = 0;
    unsigned int vbo = 0;
};

} // namespace QuillonGL
