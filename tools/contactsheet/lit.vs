#version 430 core
// Contact sheet: a model lit by a key and a rim light.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoords;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec3 worldPos;
out vec3 normal;
out vec2 texCoords;

void main()
{
    worldPos = vec3(model * vec4(aPos, 1.0));
    normal = mat3(transpose(inverse(model))) * aNormal;
    texCoords = aTexCoords;
    gl_PointSize = 2.0;
    gl_Position = projection * view * vec4(worldPos, 1.0);
}
