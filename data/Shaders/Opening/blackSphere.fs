#version 430 core
// Glossy black stone: the sky-box ("skybox") mirrored mostly at grazing angles, a small highlight from
// "lightPos", and "flashColor" lighting the rim and a web of hairline cracks that glow like embers.
// "time" drifts the web, so the cracks crawl while the flash lasts.
out vec4 FragColor;

in vec3 FragPos;
in vec3 Normal;
in vec3 LocalPos;

uniform samplerCube skybox;
uniform vec3 lightPos[1];
uniform vec3 viewPos;
uniform vec3 flashColor;
uniform float time;

const vec3 ember = vec3(1.0, 0.55, 0.22);

float Hash(vec3 p)
{
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.x + p.y) * p.z);
}

// Distance to the nearest cell border of a jittered grid: small along a web of irregular lines.
float CellBorder(vec3 p)
{
    vec3 cell = floor(p);
    float nearest = 8.0;
    float second = 8.0;
    for (int z = -1; z <= 1; ++z)
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
            {
                vec3 c = cell + vec3(x, y, z);
                vec3 site = c + vec3(Hash(c), Hash(c + 17.0), Hash(c + 41.0));
                float d = length(p - site);
                if (d < nearest)
                {
                    second = nearest;
                    nearest = d;
                }
                else if (d < second)
                {
                    second = d;
                }
            }
    return second - nearest;
}

void main()
{
    vec3 n = normalize(Normal);
    vec3 v = normalize(viewPos - FragPos);
    // The broken shell shows its inner wall too; light whichever side faces the viewer.
    if (dot(n, v) < 0.0)
        n = -n;
    vec3 l = normalize(lightPos[0] - FragPos);
    vec3 r = reflect(-v, n);
    float facing = max(dot(n, v), 0.0);
    float fresnel = 0.04 + 0.96 * pow(1.0 - facing, 5.0);

    vec3 colour = vec3(0.008);
    colour += texture(skybox, r).rgb * (0.06 + 0.8 * fresnel);
    colour += vec3(0.9) * pow(max(dot(n, normalize(l + v)), 0.0), 80.0);

    float border = CellBorder(LocalPos * 3.2 + vec3(0.0, time, 0.5 * time));
    float crack = 1.0 - smoothstep(0.02, 0.09, border);
    float strength = dot(flashColor, vec3(0.333));
    colour += flashColor * (0.02 + 0.5 * fresnel);
    // Faint while the sphere falls, white hot at the impact.
    colour += ember * crack * strength * strength * 1.2;
    FragColor = vec4(colour, 1.0);
}
