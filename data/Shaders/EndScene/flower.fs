#version 430 core
// Cherry blossom: the picture on unit 0 ("flowerTexture") colours the petals, lit softly by "lightPos".
// Petals are thin, so light also shows through them from behind, and their edges catch a pale glow.
out vec4 FragColor;

in vec3 FragPos;
in vec3 Normal;
in vec2 TexCoords;

uniform sampler2D flowerTexture;
uniform vec3 lightPos;
uniform vec3 viewPos;

void main()
{
    vec3 n = normalize(Normal);
    vec3 v = normalize(viewPos - FragPos);
    if (dot(n, v) < 0.0)
        n = -n;
    vec3 l = normalize(lightPos - FragPos);

    vec3 petal = texture(flowerTexture, TexCoords).rgb;
    // Wrapped diffuse keeps the cupped petals soft instead of half black.
    float diffuse = max((dot(n, l) + 0.4) / 1.4, 0.0);
    float through = max(-dot(n, l), 0.0) * 0.35;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 2.0);
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), 24.0);

    vec3 colour = petal * (0.22 + 0.85 * diffuse + through);
    colour += vec3(1.0, 0.85, 0.9) * (rim * 0.25 + highlight * 0.2);
    FragColor = vec4(colour, 1.0);
}
