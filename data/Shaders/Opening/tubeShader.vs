#version 430 core
// The growing tube. Its vertices lie 0.2 path units from the centre line along their normals; "sizePos"
// is the tube's newest point, and the tube swells into a bud over its last unit towards it.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform vec3 sizePos;

out vec3 FragPos;
out vec3 Normal;
out float FromHead;

const float radius = 0.2;

void main()
{
    vec3 centre = aPos - radius * aNormal;
    FromHead = distance(centre, sizePos);
    float swell = 1.0 + 0.9 * exp(-FromHead * 2.5);
    vec4 world = model * vec4(centre + aNormal * radius * swell, 1.0);
    FragPos = world.xyz;
    Normal = mat3(transpose(inverse(model))) * aNormal;
    gl_Position = projection * view * world;
}
