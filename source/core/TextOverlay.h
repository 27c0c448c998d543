#pragma once

#include "core/Shader.h"

#include <string>
#include <vector>

namespace QuillonGL
{

// A few lines of text on a dark panel in the top left corner of the window, drawn over whatever is there,
// from the generated glyph atlas "data/overlayFont.png" (printable ASCII in a 16 x 6 grid of equal cells).
// Its size follows the window's height, so it reads the same at 1280x720 and at 3840x2160.
class TextOverlay
{
public:
    // Loads the atlas and the program. Without the atlas nothing is drawn; the file names itself.
    void Init();
    // Draws the lines into framebuffer 0 of a width x height window; the GL state it changes is put back.
    void Draw(const std::vector<std::string>& lines, int width, int height);
    // Glyph height in pixels for a window `height` pixels high.
    static float GlyphHeight(int height);

    Shader shader;
    unsigned int atlas = 0;
    int atlasWidth = 0;
    int atlasHeight = 0;
    unsigned int vao = 0;
    unsigned int vbo = 0;

private:
    // Appends the two triangles of a quad: window pixels (x0, y0)-(x1, y1), atlas cell `code`.
    void AddQuad(std::vector<float>& vertices, float x0, float y0, float x1, float y1, int code) const;
};

} // namespace QuillonGL
