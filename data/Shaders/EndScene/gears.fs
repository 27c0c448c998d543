#version 430 core
// Brushed brass: the picture on unit 0 ("ringDiffuseMap") is the metal's colour, lit by one point light
// ("lightPos") with a tight highlight seen from "viewPos". The backdrop's dusk violet comes back as a
// faint reflection on faces turned away from the light, so the cogs sit in its light rather than on it.
out vec4 FragColor;

in vec3 FragPos;
in vec3 Normal;
in vec2 TexCoords;

uniform sampler2D ringDiffuseMap;
uniform vec3 lightPos;
uniform vec3 viewPos;

const vec3 dusk = vec3(0.34, 0.2, 0.42);
const vec3 warmLight = vec3(1.0, 0.9, 0.75);

void main()
{
    vec3 n = normalize(Normal);
    vec3 v = normalize(viewPos - FragPos);
    // Thin parts can be seen from behind; light them as the side that faces the viewer.
    if (dot(n, v) < 0.0)
        n = -n;
    vec3 l = normalize(lightPos - FragPos);
    vec3 h = normalize(l + v);

    vec3 metal = texture(ringDiffuseMap, TexCoords).rgb;
    float diffuse = max(dot(n, l), 0.0);
    float highlight = pow(max(dot(n, h), 0.0), 60.0);
    float broad = pow(max(dot(n, h), 0.0), 8.0);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    // Sky from above, a darker ground from below: keeps the far side from going flat black.
    float sky = 0.5 + 0.5 * n.y;

    vec3 colour = metal * (0.08 + 0.65 * diffuse) * warmLight;
    colour += metal * dusk * (0.25 + 0.35 * sky);
    // Brass tints its own highlight; a face square to the light would otherwise burn out to white.
    colour += metal * broad * 0.2;
    colour += mix(warmLight, metal, 0.5) * highlight * 0.6;
    colour += mix(dusk, vec3(1.0, 0.8, 0.9), 0.3) * rim * 0.45;
    FragColor = vec4(colour, 1.0);
}
