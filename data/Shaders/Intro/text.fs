#version 430 core
// Pale satin lettering lit by "lightPos", glowing with "flashColor" (black leaves it unlit by any glow;
// white makes it bright enough for the bloom to spread).
out vec4 FragColor;

in vec3 FragPos;
in vec3 Normal;

uniform vec3 lightPos[1];
uniform vec3 viewPos;
uniform vec3 flashColor;

const vec3 albedo = vec3(0.62, 0.6, 0.58);

void main()
{
    vec3 n = normalize(Normal);
    vec3 v = normalize(viewPos - FragPos);
    // Both faces of thin lettering are seen; light the one facing the viewer.
    if (dot(n, v) < 0.0)
        n = -n;
    vec3 l = normalize(lightPos[0] - FragPos);
    float diffuse = max(dot(n, l), 0.0);
    float frontLight = 0.3 * max(dot(n, v), 0.0);
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), 32.0);

    vec3 colour = albedo * (0.05 + 0.7 * diffuse + frontLight) + vec3(0.5) * highlight;
    colour += flashColor * (0.6 + 0.6 * albedo);
    FragColor = vec4(colour, 1.0);
}
