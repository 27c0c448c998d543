#pragma once

namespace QuillonGL
{

// The full-screen quad in normalised device coordinates: attribute 0 position (vec2), 1 texture
// coordinates (vec2).
class ScreenQuad
{
public:
    void Build();
    // Draws the six vertices with whatever program and textures are current.
    void Draw() const;

    unsigned int vao = 0;
    unsigned int vbo = 0;
};

} // namespace QuillonGL
