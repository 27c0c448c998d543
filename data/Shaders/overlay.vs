#version 430 core
// Text and panels of the time line overlay, placed in window pixels from the top left corner.
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aTexCoords;

uniform vec2 viewSize;

out vec2 TexCoords;

void main()
{
    TexCoords = aTexCoords;
    gl_Position = vec4(aPos.x / viewSize.x * 2.0 - 1.0, 1.0 - aPos.y / viewSize.y * 2.0, 0.0, 1.0);
}
