#version 430 core
// The glass composite over the finished picture "screenTexture":
// - the picture behind the glass is pulled sideways along the slope of the figure's front surface, more
//   where the glass is thick, so the backdrop bends at the figure's edges;
// - light is absorbed with the thickness between the front and the back faces (Beer's law, blue-green
//   passing best), so thick parts darken;
// - a rim glows where the glass thins out towards the silhouette; "pwr" is its falloff, so a large value
//   keeps it to a hairline and a small one lets it spread inwards;
// - "fadeToWhite" mixes everything towards white (1 white, 0 the picture).
// The face pictures are encoded as glass.fs writes them: red = eye depth - 10, green = 1 where covered.
// "depthNearTexture" holds the back faces and "depthFarTexture" the front faces; only their difference
// is used, so the order does not matter.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D screenTexture;
uniform sampler2D depthNearTexture;
uniform sampler2D depthFarTexture;
uniform float fadeToWhite;
uniform float pwr;

// tan of half the scene camera's vertical field of view, to turn a depth step per pixel into a slope.
const float tanHalfFov = 0.5578517;
const vec3 absorption = vec3(0.55, 0.3, 0.2);
const vec3 rimColour = vec3(0.9, 0.95, 1.0);

// Depth of the front surface at a neighbour, or the centre's when the neighbour is off the figure, so a
// silhouette does not read as a cliff.
float FrontDepth(vec2 uv, float centre)
{
    vec2 s = texture(depthFarTexture, uv).rg;
    return s.g > 0.5 ? s.r : centre;
}

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(screenTexture, 0));
    vec2 front = texture(depthFarTexture, TexCoords).rg;
    vec2 back = texture(depthNearTexture, TexCoords).rg;
    vec3 colour;
    if (front.g > 0.5)
    {
        float thickness = back.g > 0.5 ? abs(back.r - front.r) : 0.0;
        float l = FrontDepth(TexCoords - vec2(texel.x, 0.0), front.r);
        float r = FrontDepth(TexCoords + vec2(texel.x, 0.0), front.r);
        float d = FrontDepth(TexCoords - vec2(0.0, texel.y), front.r);
        float u = FrontDepth(TexCoords + vec2(0.0, texel.y), front.r);
        // World size of one pixel at this depth, then the surface's slope (tangent of its tilt) per axis.
        float pixelSize = max(front.r + 10.0, 0.1) * 2.0 * tanHalfFov * texel.y;
        vec2 slope = vec2(r - l, u - d) / (2.0 * pixelSize);
        float steepness = length(slope);
        if (steepness > 4.0)
            slope *= 4.0 / steepness;
        vec2 bend = -slope * (0.004 + 0.03 * min(thickness, 1.0));
        // Each colour bends a little differently, as through a prism.
        colour.r = texture(screenTexture, TexCoords + bend * 1.03).r;
        colour.g = texture(screenTexture, TexCoords + bend).g;
        colour.b = texture(screenTexture, TexCoords + bend * 0.97).b;
        colour *= exp(-absorption * thickness);
        float rim = pow(clamp(1.0 - thickness / 0.6, 0.0, 1.0), max(pwr, 1.0) * 0.1);
        colour += rimColour * rim * 0.45;
    }
    else
    {
        colour = texture(screenTexture, TexCoords).rgb;
    }
    FragColor = vec4(mix(colour, vec3(1.0), clamp(fadeToWhite, 0.0, 1.0)), 1.0);
}
