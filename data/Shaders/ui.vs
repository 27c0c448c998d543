#version 430 core
// A picture on a quad in the scene: the loading picture, spectrum bars, logos, credits, glows.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoords;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec2 TexCoords;

void main()
{
    // Pictures are uploaded first row first, so the quad's top edge (v = 1) must read row 0 for the
    // picture to stand upright.
    TexCoords = vec2(aTexCoords.x, 1.0 - aTexCoords.y);
    gl_Position = projection * view * model * vec4(aPos, 1.0);
}
