#version 430 core
// The falling sphere, its shell and its fragments: lit geometry in world space. The model-space position
// goes on to the fragment program, so the glowing cracks stay fixed to the surface as the pieces move.
//   "noiseScale" - swells the surface along the normal (0 leaves the model as it is);
//   "time"       - moves the cracks' pattern.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform float noiseScale;

out vec3 FragPos;
out vec3 Normal;
out vec3 LocalPos;

void main()
{
    vec3 n = dot(aNormal, aNormal) > 1e-8 ? normalize(aNormal) : normalize(aPos + 1e-6);
    vec3 p = aPos + n * (0.1 * noiseScale);
    vec4 world = model * vec4(p, 1.0);
    FragPos = world.xyz;
    Normal = mat3(transpose(inverse(model))) * n;
    LocalPos = aPos;
    gl_Position = projection * view * world;
}
