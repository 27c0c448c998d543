#version 430 core
// A glowing tube: a dark glassy body lit by "lightPos", an inner glow in "pulseColor" that is strongest
// at the silhouette, and a hot spot around "sizePos" (the pulse, in the tube's own coordinates) that
// burns towards white. "pulseColor" carries both the colour and the strength: black leaves only the body.
out vec4 FragColor;

in vec3 FragPos;
in vec3 LocalPos;
in vec3 Normal;
in float RingAngle;

uniform vec3 sizePos;
uniform vec3 pulseColor;
uniform vec3 lightPos[1];
uniform vec3 viewPos;

// The callers send colours of about 0.1 to 1.5; this lifts them to light that blooms.
const float glowGain = 2.2;
// The pulse's hot core and its wider halo, in the tube's own units.
const float coreRadius = 0.9;
const float haloLength = 2.6;

void main()
{
    // Ring directions shrink where the path turns; only their direction matters for the light.
    vec3 n = Normal;
    n = dot(n, n) > 1e-10 ? normalize(n) : vec3(0.0, 0.0, 1.0);
    vec3 v = normalize(viewPos - FragPos);
    // The strip is seen from inside at its far edge: light the side that faces the eye.
    if (dot(n, v) < 0.0)
        n = -n;
    vec3 l = normalize(lightPos[0] - FragPos);
    vec3 h = normalize(l + v);

    float facing = max(dot(n, v), 0.0);
    float rim = pow(1.0 - facing, 2.2);
    float diffuse = max(dot(n, l), 0.0);
    float highlight = pow(max(dot(n, h), 0.0), 60.0);

    vec3 glow = max(pulseColor, vec3(0.0)) * glowGain;

    // Faint lengthwise ribs so a tube with no glow still reads as round.
    float ribs = 0.85 + 0.15 * cos(RingAngle * 6.0);

    vec3 colour = vec3(0.012, 0.016, 0.03) + vec3(0.10, 0.12, 0.18) * diffuse * ribs;
    colour += vec3(0.7, 0.75, 0.85) * highlight;
    colour += glow * (0.18 + 0.95 * rim) * ribs;

    float d = distance(LocalPos, sizePos);
    float core = exp(-(d * d) / (coreRadius * coreRadius));
    float halo = exp(-d / haloLength);
    float strength = max(max(glow.r, glow.g), glow.b);
    colour += glow * (1.6 * core + 0.45 * halo);
    colour += vec3(1.0) * core * min(strength, 1.0) * 0.6;

    FragColor = vec4(colour, 1.0);
}
