#version 430 core
// A glossy black surface: almost no colour of its own, the surroundings ("skybox", and "skybox2" where a
// scene renders one) mirrored mostly at grazing angles, a small highlight from "lightPos", and
// "flashColor" glowing mostly at the rim.
out vec4 FragColor;

in vec3 FragPos;
in vec3 Normal;

uniform samplerCube skybox;
uniform samplerCube skybox2;
uniform vec3 lightPos[1];
uniform vec3 viewPos;
uniform vec3 flashColor;

void main()
{
    vec3 n = normalize(Normal);
    vec3 v = normalize(viewPos - FragPos);
    vec3 l = normalize(lightPos[0] - FragPos);
    vec3 r = reflect(-v, n);
    float facing = max(dot(n, v), 0.0);
    float fresnel = 0.03 + 0.97 * pow(1.0 - facing, 5.0);

    vec3 surroundings = texture(skybox, r).rgb;
    vec3 nearby = texture(skybox2, r).rgb;
    float highlight = pow(max(dot(n, normalize(l + v)), 0.0), 90.0);

    vec3 colour = vec3(0.006);
    colour += surroundings * (0.05 + 0.75 * fresnel);
    colour += nearby * (0.15 + 0.6 * fresnel);
    colour += vec3(0.9) * highlight;
    // The flash can be several times full scale on a loud beat: it lights the rim hardest and only tints
    // the face, so the sphere stays a dark disc with a glowing edge rather than turning into a lamp.
    // A very loud passage (tens of times full scale) is eased off so the face still shows its mirror.
    float loudness = max(flashColor.r, max(flashColor.g, flashColor.b));
    colour += flashColor * (0.03 + 0.6 * fresnel) / (1.0 + 0.1 * loudness);
    FragColor = vec4(colour, 1.0);
}
