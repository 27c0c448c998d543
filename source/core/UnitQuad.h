#pragma once

namespace QuillonGL
{

// A 2x2 textured square in the z = 0 plane facing +z, with normals (attributes 0, 1, 2 as for models).
class UnitQuad
{
public:
    void Build();
    // Draws the six vertices with whatever program and textures are current.
    void Draw() const;

    unsigned int vao = 0;
    unsigned int vbo = 0;
};

} // namespace QuillonGL
