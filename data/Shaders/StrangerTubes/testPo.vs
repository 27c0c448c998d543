#version 430 core
// The title as a cloud of glowing point sprites, one per vertex of a finely divided plane, lit where the
// title picture is. It flashes with the pulses: at "alpha" 1 the points sit on the lettering, and as
// the pulse dies they drift apart and fade, so each flash leaves a dissolving swarm behind.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoords;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform float time;
// The picture's height over 1080 lines: sprites keep their share of the picture at every size.
uniform float heightScale;
uniform float alpha;
uniform sampler2D titleTexture;

out vec4 PointColour;
out float Heat;

// Sprite diameter in pixels at the show's 1080 lines, and how far (in the plane's own units, which the
// model matrix stretches) a point has drifted once the flash is gone.
const float pointSize = 21.0;
const float scatter = 0.02;

float Hash(vec2 p)
{
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}

void main()
{
    PointColour = textureLod(titleTexture, aTexCoords, 0.0);
    float a = clamp(alpha, 0.0, 1.0);
    if (PointColour.a < 0.02 || a <= 0.0)
    {
        // Outside the clip volume: nothing is rasterised for an invisible point.
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        gl_PointSize = 1.0;
        return;
    }

    float seed = Hash(aTexCoords);
    float phase = seed * 6.2831853;
    vec3 wander = vec3(sin(time * 1.7 + phase), cos(time * 1.3 + phase * 1.7), sin(time * 0.9 + phase * 2.3));
    // Spread grows as the flash fades: squared, so the lettering holds together while it is bright.
    float spread = (1.0 - a) * (1.0 - a);
    vec3 offset = wander * (0.002 + scatter * spread);
    vec4 world = model * vec4(aPos + offset, 1.0);
    gl_Position = projection * view * world;
    gl_PointSize = pointSize * heightScale * (0.55 + 0.45 * seed) * (0.7 + 0.3 * a);
    Heat = a * (0.6 + 0.4 * seed);
}
