#version 430 core
// The black sphere: its surface is pushed in and out along the normal by drifting 3-D gradient noise.
//   "noiseScale" - ripple strength (0 leaves the sphere round);
//   "time"       - moves the noise field, so the ripples crawl over the surface.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform float time;
uniform float noiseScale;

out vec3 FragPos;
out vec3 Normal;

// Ripple height, in model units, at noiseScale 1.
const float amplitude = 0.14;

vec3 Gradient(vec3 cell)
{
    vec3 h = vec3(dot(cell, vec3(127.1, 311.7, 74.7)), dot(cell, vec3(269.5, 183.3, 246.1)),
                  dot(cell, vec3(113.5, 271.9, 124.6)));
    return normalize(fract(sin(h) * 43758.5453) * 2.0 - 1.0 + 1e-4);
}

// Gradient noise in about -1..1 with a quintic fade, so its slope (and the lit normal) has no creases.
float Noise(vec3 p)
{
    vec3 cell = floor(p);
    vec3 f = p - cell;
    vec3 u = f * f * f * (f * (f * 6.0 - 15.0) + 10.0);
    float n000 = dot(Gradient(cell + vec3(0, 0, 0)), f - vec3(0, 0, 0));
    float n100 = dot(Gradient(cell + vec3(1, 0, 0)), f - vec3(1, 0, 0));
    float n010 = dot(Gradient(cell + vec3(0, 1, 0)), f - vec3(0, 1, 0));
    float n110 = dot(Gradient(cell + vec3(1, 1, 0)), f - vec3(1, 1, 0));
    float n001 = dot(Gradient(cell + vec3(0, 0, 1)), f - vec3(0, 0, 1));
    float n101 = dot(Gradient(cell + vec3(1, 0, 1)), f - vec3(1, 0, 1));
    float n011 = dot(Gradient(cell + vec3(0, 1, 1)), f - vec3(0, 1, 1));
    float n111 = dot(Gradient(cell + vec3(1, 1, 1)), f - vec3(1, 1, 1));
    float x00 = mix(n000, n100, u.x);
    float x10 = mix(n010, n110, u.x);
    float x01 = mix(n001, n101, u.x);
    float x11 = mix(n011, n111, u.x);
    return 2.0 * mix(mix(x00, x10, u.y), mix(x01, x11, u.y), u.z);
}

// Two octaves: broad swells with a finer ripple riding on them, each drifting its own way.
float Ripple(vec3 p)
{
    float broad = Noise(p * 1.6 + vec3(0.0, time * 0.35, time * 0.2));
    float fine = Noise(p * 4.1 - vec3(time * 0.5, 0.0, time * 0.3));
    return broad * 0.7 + fine * 0.3;
}

vec3 Displaced(vec3 p, vec3 n)
{
    return p + n * (Ripple(p) * amplitude * noiseScale);
}

void main()
{
    // A model without normals still gets a sphere's: outwards from its centre.
    vec3 n = dot(aNormal, aNormal) > 1e-8 ? normalize(aNormal) : normalize(aPos + 1e-6);
    vec3 p = Displaced(aPos, n);

    vec3 normal = n;
    if (noiseScale != 0.0)
    {
        // The rippled normal from two nearby points on the displaced surface.
        vec3 side = abs(n.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
        vec3 t1 = normalize(cross(n, side));
        vec3 t2 = cross(n, t1);
        const float step = 0.01;
        vec3 p1 = Displaced(aPos + t1 * step, n);
        vec3 p2 = Displaced(aPos + t2 * step, n);
        normal = normalize(cross(p1 - p, p2 - p));
        if (dot(normal, n) < 0.0)
            normal = -normal;
    }

    vec4 world = model * vec4(p, 1.0);
    FragPos = world.xyz;
    Normal = mat3(transpose(inverse(model))) * normal;
    gl_Position = projection * view * world;
}
