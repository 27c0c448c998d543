/*
 * Draws lines of text over the default framebuffer from a 16 by 6 glyph atlas covering character
 * codes 32 to 127, behind a translucent dark panel. Init loads the program and the one-channel
 * atlas picture with mipmaps and sets up an empty dynamic vertex buffer. Draw builds two lists of
 * pixel-space quads, one for the panel and one for the glyphs, and streams each into that buffer
 * for its own draw in its own colour. Draw saves and restores the viewport, depth test, blending
 * and active texture unit, but leaves the program and the framebuffer binding as it set them.
 */
#include "core/TextOverlay.h"

#include "core/ImageFile.h"
#include "core/Uniforms.h"
#include "core/VertexArrays.h"

#include "platform/GL.h"
#include <glm/glm.hpp>

#include <algorithm>

namespace QuillonGL
{

namespace
{

constexpr int atlasColumns = 16;
constexpr int atlasRows = 6;
// The atlas cell that is solid throughout.
constexpr int panelCell = 127;
// A glyph cell's width against its height, as the generator draws them.
constexpr float cellAspect = 32.0f / 60.0f;

} // namespace

float TextOverlay::GlyphHeight(int height)
{
    // Glyphs are a fortieth of the view's height but never under 14 pixels; for example, a height
    // of 1080 gives 27 and a height of 400 gives 14.
    return std::max(14.0f, static_cast<float>(height) / 40.0f);
}

void TextOverlay::Init()
{
    // The program comes from a temporary Shader, which has already entered it in the registry for
    // reloading.
    shader = Shader("data/Shaders/overlay.vs", "data/Shaders/overlay.fs");
    const ImageFile picture("data/overlayFont.png", 1);
    // With no picture, `atlas` stays 0 and Draw returns early, so a missing font only hides the
    // overlay.
    if (picture.pixels != nullptr)
    {
        atlasWidth = picture.width;
        atlasHeight = picture.height;
        glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        picture.Upload(GL_TEXTURE_2D, GL_R8, GL_RED);
        // Mipmaps with trilinear filtering keep small glyphs smooth when the atlas is drawn scaled
        // down.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The buffer starts empty and Draw refills it; as in ScreenQuad, each vertex is four floats, a
    // position then texture coordinates.
    ReplaceVertexArray(vao, vbo, nullptr, 0, GL_DYNAMIC_DRAW);
    FloatAttribute(0, 2, 4 * sizeof(float), 0);
    FloatAttribute(1, 2, 4 * sizeof(float), 2 * sizeof(float));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TextOverlay::AddQuad(std::vector<float>& vertices, float x0, float y0, float x1, float y1,
                          int code) const
{
    // Code 32 is cell 0. For example, 'A' (65) is cell 33, column 1 of row 2, so its u starts at
    // 1/16 and its v at 2/6; the panel's 127 is cell 95, the last one.
    const int cell = code - 32;
    // Half a texel in from the cell's edges, so a neighbour never bleeds in.
    const float inX = 0.5f / static_cast<float>(atlasWidth), inY = 0.5f / static_cast<float>(atlasHeight);
    const float u0 = static_cast<float>(cell % atlasColumns) / atlasColumns + inX;
    const float u1 = static_cast<float>(cell % atlasColumns + 1) / atlasColumns - inX;
    const float v0 = static_cast<float>(cell / atlasColumns) / atlasRows + inY;
    const float v1 = static_cast<float>(cell / atlasColumns + 1) / atlasRows - inY;
    // Two triangles sharing the x0,y0 to x1,y1 diagonal, six vertices of x, y, u, v.
    const float quad[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                              {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    for (const auto& vertex : quad)
        vertices.insert(vertices.end(), vertex, vertex + 4);
}

void TextOverlay::Draw(const std::vector<std::string>& lines, int width, int height)
{
    if (atlas == 0 || lines.empty() || width <= 0 || height <= 0)
        return;
    const float glyphHeight = GlyphHeight(height);
    const float glyphWidth = glyphHeight * cellAspect;
    const float margin = glyphHeight * 0.5f;
    size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());

    std::vector<float> panel, text;
    // The panel reaches half a margin beyond the text on each side: the text spans from margin to
    // margin plus the glyphs, and the panel from half a margin to one and a half margins plus the
    // glyphs.
    AddQuad(panel, margin * 0.5f, margin * 0.5f, margin * 1.5f + glyphWidth * static_cast<float>(longest),
            margin * 1.5f + glyphHeight * static_cast<float>(lines.size()), panelCell);
    for (size_t row = 0; row < lines.size(); ++row)
        for (size_t column = 0; column < lines[row].size(); ++column)
        {
            const int code = static_cast<unsigned char>(lines[row][column]);
            // Spaces, control codes and bytes from 127 up draw nothing but still take a column,
            // since x comes from the column index.
            if (code <= 32 || code >= 127)
                continue;
            const float x = margin + glyphWidth * static_cast<float>(column);
            const float y = margin + glyphHeight * static_cast<float>(row);
            AddQuad(text, x, y, x + glyphWidth, y + glyphHeight, code);
        }

    // The state about to change is saved so the caller's rendering carries on as before.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    GLint blendSource = GL_ONE, blendDestination = GL_ZERO, activeTexture = GL_TEXTURE0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSource);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDestination);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    // Always draws to the default framebuffer, over the whole window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(shader.ID);
    SetUniform(shader.ID, "viewSize", glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    SetUniform(shader.ID, "glyphs", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto drawQuads = [](const std::vector<float>& vertices)
    {
        // Each list is uploaded whole before its draw, so the panel's 6 vertices and the text's 6
        // per glyph each draw from their own upload.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 4));
    };
    // The panel is drawn first so the text blends over it; black at alpha 0.6 darkens whatever
    // lies beneath.
    SetUniform(shader.ID, "color", glm::vec4(0.0f, 0.0f, 0.0f, 0.6f));
    drawQuads(panel);
    SetUniform(shader.ID, "color", glm::vec4(1.0f, 0.95f, 0.8f, 1.0f));
    drawQuads(text);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The caller's active unit comes back, but unit 0 is left with no 2D texture bound.
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glBlendFunc(static_cast<GLenum>(blendSource), static_cast<GLenum>(blendDestination));
    if (!blend)
        glDisable(GL_BLEND);
    if (depth)
        glEnable(GL_DEPTH_TEST);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

} // namespace QuillonGL
