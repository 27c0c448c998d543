#version 430 core
// Depth pass for particles: the same camera-facing quad as basic.vs. "model" places and sizes the
// particle; only its translation and the lengths of its x and y axes are used.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoords;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec2 TexCoords;

void main()
{
    vec4 centre = view * vec4(model[3].xyz, 1.0);
    vec2 extent = vec2(length(model[0].xyz), length(model[1].xyz));
    TexCoords = aTexCoords;
    gl_Position = projection * (centre + vec4(aPos.xy * extent, 0.0, 0.0));
}
