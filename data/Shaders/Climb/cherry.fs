#version 430 core
// Blossom and bark from the picture on unit 0, softly lit by "lightPos" seen from "viewPos". Petals are
// thin, so light wraps round them and they glow a little at grazing angles instead of going dark.
out vec4 FragColor;

in vec3 FragPos;
in vec3 Normal;
in vec2 TexCoords;

uniform sampler2D texture_diffuse1;
uniform vec3 lightPos[1];
uniform vec3 viewPos;

void main()
{
    vec3 albedo = texture(texture_diffuse1, TexCoords).rgb;
    vec3 n = normalize(Normal);
    vec3 v = normalize(viewPos - FragPos);
    // Both faces of a petal show the same side to the viewer.
    if (dot(n, v) < 0.0)
        n = -n;
    vec3 l = normalize(lightPos[0] - FragPos);
    vec3 h = normalize(l + v);

    float wrapped = max(dot(n, l) * 0.5 + 0.5, 0.0);
    float facing = max(dot(n, v), 0.0);
    float rim = pow(1.0 - facing, 3.0);
    float highlight = pow(max(dot(n, h), 0.0), 32.0);

    vec3 colour = albedo * (0.25 + 0.55 * wrapped + 0.35 * facing);
    colour += albedo * rim * 0.6 + vec3(0.25) * highlight;
    FragColor = vec4(colour, 1.0);
}
