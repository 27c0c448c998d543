#version 430 core
// The glass figure's front or back faces (the caller picks by culling), for their distance from the eye.
layout(location = 0) in vec3 aPos;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out float EyeDepth;

void main()
{
    vec4 eye = view * model * vec4(aPos, 1.0);
    EyeDepth = -eye.z;
    gl_Position = projection * eye;
}
