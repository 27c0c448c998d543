#version 430 core
// Dark polished rings in the shaft. They mirror the backdrop on unit 0 ("ringDiffuseMap") as a sphere
// map and catch a cold blue edge light, so they read against the dark picture as they rush past.
// "ringNormalMap" is declared for the sampler layout the scene sets; the rings need no relief.
out vec4 FragColor;

in vec3 FragPos;
in vec3 Normal;
in vec3 ViewNormal;

uniform sampler2D ringDiffuseMap;
uniform sampler2D ringNormalMap;
uniform vec3 lightPos[1];
uniform vec3 viewPos;

const vec3 steel = vec3(0.32, 0.34, 0.42);
const vec3 edgeLight = vec3(0.45, 0.55, 1.0);

void main()
{
    vec3 n = normalize(Normal);
    vec3 v = normalize(viewPos - FragPos);
    if (dot(n, v) < 0.0)
        n = -n;
    vec3 l = normalize(lightPos[0] - FragPos);
    vec3 h = normalize(l + v);

    vec3 vn = normalize(ViewNormal);
    vec3 mirrored = texture(ringDiffuseMap, vn.xy * 0.5 + 0.5).rgb;

    float facing = max(dot(n, v), 0.0);
    float rim = pow(1.0 - facing, 3.0);
    float diffuse = max(dot(n, l), 0.0);
    float highlight = pow(max(dot(n, h), 0.0), 40.0);

    vec3 colour = steel * (0.08 + 0.35 * diffuse + 0.25 * facing);
    colour += mirrored * 1.4;
    colour += edgeLight * rim * 0.9 + vec3(0.8) * highlight;
    FragColor = vec4(colour, 1.0);
}
