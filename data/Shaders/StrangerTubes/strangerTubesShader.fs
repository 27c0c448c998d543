#version 430 core
// A glowing tube: a dark glassy body lit by "lightPos" with a faint light of its own, an inner glow in
// "pulseColor" that is strongest at the silhouette, and a hot spot around "sizePos" (the pulse, in the
// tube's own coordinates) that burns towards white. "pulseColor" carries both colour and strength.
out vec4 FragColor;

in vec3 FragPos;
in vec3 LocalPos;
in vec3 Normal;

uniform vec3 sizePos;
uniform vec3 pulseColor;
uniform vec3 lightPos[1];
uniform vec3 viewPos;

// The pulse's hot core and its wider halo, in the tube's own units.
const float coreRadius = 0.9;
const float haloLength = 2.6;

// Callers send colours from a few hundredths (a quiet spectrum band) to about 1.5 (a loud pulse); this
// curve lets the quiet end still show while the loud end blooms without burning the tube white.
vec3 Glow(vec3 c)
{
    return 1.6 * (1.0 - exp(-4.0 * max(c, vec3(0.0))));
}

void main()
{
    // Ring directions shrink where the path turns; only their direction matters for the light.
    vec3 n = dot(Normal, Normal) > 1e-12 ? normalize(Normal) : vec3(0.0, 0.0, 1.0);
    vec3 v = normalize(viewPos - FragPos);
    // Where the strip is seen from inside, light the side that faces the eye.
    if (dot(n, v) < 0.0)
        n = -n;
    vec3 l = normalize(lightPos[0] - FragPos);
    vec3 h = normalize(l + v);

    float facing = max(dot(n, v), 0.0);
    float rim = pow(1.0 - facing, 2.0);
    float diffuse = max(dot(n, l), 0.0);
    float highlight = pow(max(dot(n, h), 0.0), 60.0);

    vec3 glow = Glow(pulseColor);

    vec3 colour = vec3(0.02, 0.025, 0.05) + vec3(0.16, 0.17, 0.24) * diffuse;
    colour += vec3(0.05, 0.07, 0.16) * rim;
    colour += vec3(0.75, 0.78, 0.9) * highlight;
    colour += glow * (0.12 + 0.8 * rim);

    // The hot spot grows with the square of the glow, so a parked head on a quiet tube barely shows.
    float d = distance(LocalPos, sizePos);
    float core = exp(-(d * d) / (coreRadius * coreRadius));
    float halo = exp(-d / haloLength);
    float strength = max(max(glow.r, glow.g), glow.b) / 1.6;
    colour += glow * strength * (2.2 * core + 0.6 * halo);
    colour += vec3(1.0) * core * strength * strength;

    FragColor = vec4(colour, 1.0);
}
