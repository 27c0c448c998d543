#version 430 core
// A swept tube (TubeMesh layout): attribute 0 position, 1 ring direction (not always unit length),
// 2 the direction's z with the ring angle. The position before "model" goes on to the fragment stage,
// because "sizePos" (where the pulse is) is given in the tube's own coordinates.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aRing;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec3 FragPos;
out vec3 LocalPos;
out vec3 Normal;
out float RingAngle;

void main()
{
    vec4 world = model * vec4(aPos, 1.0);
    FragPos = world.xyz;
    LocalPos = aPos;
    Normal = mat3(transpose(inverse(model))) * aNormal;
    RingAngle = aRing.y;
    gl_Position = projection * view * world;
}
