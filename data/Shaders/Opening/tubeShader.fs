#version 430 core
// A dark glossy stem lit by "lightPos", with bands of "pulseColor" that sit at fixed distances behind the
// head, so they run up the tube as it grows, and a glowing tip.
out vec4 FragColor;

in vec3 FragPos;
in vec3 Normal;
in float FromHead;

uniform vec3 lightPos[1];
uniform vec3 viewPos;
uniform vec3 pulseColor;

void main()
{
    vec3 n = normalize(Normal);
    vec3 v = normalize(viewPos - FragPos);
    if (dot(n, v) < 0.0)
        n = -n;
    vec3 l = normalize(lightPos[0] - FragPos);
    float diffuse = max(dot(n, l), 0.0);
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), 40.0);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);

    float bands = pow(0.5 + 0.5 * cos(FromHead * 2.4), 12.0);
    float tip = exp(-FromHead * 1.2);

    vec3 colour = vec3(0.03, 0.03, 0.045) + vec3(0.35, 0.35, 0.42) * diffuse + vec3(0.8) * highlight;
    colour += pulseColor * (1.5 * rim + 3.0 * bands + 6.0 * tip);
    FragColor = vec4(colour, 1.0);
}
