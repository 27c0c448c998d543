#version 430 core
// Metal ring: world-space position, the normal and the tangent frame for the normal map.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoords;
layout(location = 3) in vec3 aTangent;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec3 FragPos;
out vec3 Normal;
out vec3 Tangent;
out vec2 TexCoords;
out vec3 ViewNormal;

void main()
{
    mat3 normalMatrix = mat3(transpose(inverse(model)));
    vec4 world = model * vec4(aPos, 1.0);
    FragPos = world.xyz;
    Normal = normalMatrix * aNormal;
    Tangent = mat3(model) * aTangent;
    TexCoords = aTexCoords;
    ViewNormal = mat3(view) * Normal;
    gl_Position = projection * view * world;
}
