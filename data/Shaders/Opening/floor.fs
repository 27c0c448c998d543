#version 430 core
// The floor under the impact. "floorMap" is the floor itself; as "threshold" sinks from 1 the spill
// ("spillMap") and the greetings ("greetMap") are revealed in a disc that widens from the impact point,
// its front glowing. "shockwave" is the radius of a bright ring running outward (negative: no ring), lit
// with "flashColor".
out vec4 FragColor;

in vec3 FragPos;
in vec3 Normal;
in vec2 TexCoords;

uniform sampler2D floorMap;
uniform sampler2D spillMap;
uniform sampler2D greetMap;
uniform vec3 lightPos[1];
uniform vec3 viewPos;
uniform float threshold;
uniform float shockwave;
uniform vec3 flashColor;

const vec3 ember = vec3(1.0, 0.5, 0.18);
const vec3 horizon = vec3(0.06, 0.06, 0.11);

void main()
{
    vec3 n = normalize(Normal);
    vec3 v = normalize(viewPos - FragPos);
    if (dot(n, v) < 0.0)
        n = -n;
    vec3 l = normalize(lightPos[0] - FragPos);
    float light = 0.55 + 0.45 * max(dot(n, l), 0.0);

    vec2 fromImpact = TexCoords - 0.5;
    float d = length(fromImpact);

    vec3 floorColour = texture(floorMap, TexCoords).rgb * light;
    vec3 spill = texture(spillMap, TexCoords).rgb;
    vec3 greets = texture(greetMap, TexCoords).rgb;

    // Nothing shows before the impact (threshold 1); the disc reaches the greetings' outer names as the
    // threshold nears its floor of 0.2.
    float radius = max(0.0, 1.0 - threshold) * 0.62;
    float inside = 1.0 - smoothstep(radius - 0.04, radius, d);
    float front = exp(-abs(d - radius) * 60.0) * step(0.001, radius);

    // The spill burns brightest at the centre and calms outward, so the names stay clear of it.
    float spillWeight = mix(0.2, 1.0, 1.0 - smoothstep(0.05, 0.25, d));
    vec3 revealed = floorColour * 0.45 + spill * spillWeight + greets * 1.5;
    vec3 colour = mix(floorColour, revealed, inside);
    colour += ember * front * 0.9 * (0.4 + spill);

    float ringRadius = shockwave * 0.42;
    float ring = exp(-pow((d - ringRadius) / 0.014, 2.0)) * step(0.0, shockwave);
    float ringFade = 1.0 - smoothstep(0.3, 0.7, ringRadius);
    colour += flashColor * ring * ringFade * (1.2 * ember + 2.0 * spill);

    // Towards its edges the floor sinks into the night blue of the backdrop instead of ending in a line.
    float edge = max(abs(fromImpact.x), abs(fromImpact.y));
    colour = mix(colour, horizon, smoothstep(0.34, 0.5, edge));
    FragColor = vec4(colour, 1.0);
}
