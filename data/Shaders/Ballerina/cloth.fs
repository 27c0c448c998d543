#version 430 core
// Soft cloth: the picture on unit 0, lit from "lightPos" with a sheen at grazing angles, seen from both sides.
out vec4 FragColor;

in vec3 FragPos;
in vec3 Normal;
in vec2 TexCoords;

uniform sampler2D texture_diffuse1;
uniform vec3 lightPos[1];
uniform vec3 viewPos;

void main()
{
    vec3 n = normalize(Normal);
    vec3 v = normalize(viewPos - FragPos);
    if (dot(n, v) < 0.0)
        n = -n;
    vec3 l = normalize(lightPos[0] - FragPos);
    vec3 albedo = texture(texture_diffuse1, TexCoords).rgb;
    float wrap = max((dot(n, l) + 0.4) / 1.4, 0.0);
    float sheen = pow(1.0 - max(dot(n, v), 0.0), 2.0);
    FragColor = vec4(albedo * (0.2 + 0.7 * wrap) + albedo * sheen * 0.3, 1.0);
}
