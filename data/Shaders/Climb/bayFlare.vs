#version 430 core
// The flare: the unit quad turned to face the camera at the position "model" places it, its half size
// a quarter of "particleScale" units, so it keeps its shape whatever the camera's tilt.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoords;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform float particleScale;

out vec2 TexCoords;

void main()
{
    TexCoords = vec2(aTexCoords.x, 1.0 - aTexCoords.y);
    vec4 centre = view * model * vec4(0.0, 0.0, 0.0, 1.0);
    centre.xy += aPos.xy * particleScale * 0.25;
    gl_Position = projection * centre;
}
