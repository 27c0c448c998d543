#version 430 core
// The glyph atlas keeps coverage in its red channel; its last cell is solid, for panels.
in vec2 TexCoords;

uniform sampler2D glyphs;
uniform vec4 color;

out vec4 FragColor;

void main()
{
    FragColor = vec4(color.rgb, color.a * texture(glyphs, TexCoords).r);
}
