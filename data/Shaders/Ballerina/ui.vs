#version 430 core
// A picture on a quad in the scene: the backdrop and the credits.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoords;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec2 TexCoords;

void main()
{
    // Pictures are uploaded first row first: the quad's top edge (v = 1) reads row 0 so they stand upright.
    TexCoords = vec2(aTexCoords.x, 1.0 - aTexCoords.y);
    gl_Position = projection * view * model * vec4(aPos, 1.0);
}
