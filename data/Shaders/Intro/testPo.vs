#version 430 core
// The title as a cloud of point sprites: one point per vertex of a finely divided plane, coloured by the
// title picture at the vertex's texture coordinates. Points where the picture is clear are dropped, and
// the rest drift a little with "time" so the lettering shimmers.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoords;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform float time;
// The picture's height over 1080 lines: sprites keep their share of the picture at every size.
uniform float heightScale;
uniform sampler2D titleTexture;

out vec4 PointColour;

// Sprite diameter in pixels at the show's 1080 lines (the points lie about 4.7 pixels apart there), and the
// drift in the plane's own units (the model matrix stretches it).
const float pointSize = 7.0;
const float drift = 0.0008;

float Hash(vec2 p)
{
    return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453);
}

void main()
{
    PointColour = textureLod(titleTexture, aTexCoords, 0.0);
    if (PointColour.a < 0.02)
    {
        // Outside the clip volume: nothing is rasterised for an invisible point.
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        gl_PointSize = 1.0;
        return;
    }

    float seed = Hash(aTexCoords);
    float phase = seed * 6.2831853;
    vec3 offset = vec3(sin(time * 1.3 + phase), cos(time * 1.1 + phase * 1.7), sin(time * 0.7 + phase * 2.3));
    vec4 world = model * vec4(aPos + offset * drift, 1.0);
    gl_Position = projection * view * world;
    gl_PointSize = pointSize * heightScale * (0.6 + 0.4 * seed);
}
