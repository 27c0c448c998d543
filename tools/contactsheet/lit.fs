#version 430 core
in vec3 worldPos;
in vec3 normal;
in vec2 texCoords;

uniform sampler2D texture_diffuse1;
uniform vec3 viewPos;

out vec4 FragColor;

void main()
{
    vec3 n = normalize(normal);
    vec3 v = normalize(viewPos - worldPos);
    // Thin sheets (petals) and inside views (the tunnel) are lit from whichever side faces the eye.
    if (dot(n, v) < 0.0)
        n = -n;
    vec3 key = normalize(vec3(0.5, 0.8, 0.6));
    vec3 albedo = texture(texture_diffuse1, texCoords).rgb;
    float diffuse = max(dot(n, key), 0.0);
    float specular = pow(max(dot(n, normalize(key + v)), 0.0), 40.0);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    vec3 colour = albedo * (0.18 + 0.85 * diffuse) + vec3(0.35) * specular + vec3(0.35, 0.4, 0.6) * rim;
    FragColor = vec4(pow(colour, vec3(1.0 / 1.1)), 1.0);
}
