#version 430 core
// Glass lit by what surrounds it: the cube map "skybox" (the cherry dancer and the backdrop seen from the
// figure) refracted through the surface with a little dispersion, mirrored by Fresnel's law, a bright rim
// where the surface turns away, and a highlight from "lightPos".
out vec4 FragColor;

in vec3 FragPos;
in vec3 Normal;

uniform samplerCube skybox;
uniform vec3 lightPos[1];
uniform vec3 viewPos;

// Crown glass, with red bent a little less than blue.
const vec3 refractiveIndex = vec3(1.485, 1.50, 1.52);
// A faint cool tint, as in thick window glass, a little brighter than what lies behind: the curved glass
// gathers light towards the eye.
const vec3 tint = vec3(1.15, 1.22, 1.3);

void main()
{
    vec3 n = normalize(Normal);
    vec3 incident = normalize(FragPos - viewPos);
    // Faces seen from behind (the thin arms and legs overlap themselves) are lit as if seen from the front.
    if (dot(n, incident) > 0.0)
        n = -n;
    float facing = max(dot(-incident, n), 0.0);

    // The light passes two surfaces: in at the front and out at the back. The back's normal is taken as the
    // front one mirrored across the view axis (exact for a round limb seen at its middle and at its rim),
    // which bends the view through the figure the way a glass rod does.
    vec3 exitNormal = n - 2.0 * dot(n, -incident) * -incident;
    vec3 refracted;
    for (int c = 0; c < 3; ++c)
    {
        vec3 inside = refract(incident, n, 1.0 / refractiveIndex[c]);
        vec3 outside = refract(inside, -exitNormal, refractiveIndex[c]);
        // Past the critical angle the light stays inside and leaves elsewhere; its first direction will do.
        if (dot(outside, outside) < 1e-6)
            outside = inside;
        refracted[c] = texture(skybox, outside)[c];
    }
    vec3 reflected = texture(skybox, reflect(incident, n)).rgb;

    // Schlick's approximation with the reflectance of glass at normal incidence.
    float fresnel = 0.04 + 0.96 * pow(1.0 - facing, 5.0);
    vec3 colour = mix(refracted * tint, reflected, fresnel);

    vec3 l = normalize(lightPos[0] - FragPos);
    vec3 h = normalize(l - incident);
    colour += vec3(1.0, 0.98, 0.95) * pow(max(dot(n, h), 0.0), 90.0) * 1.5;
    colour += vec3(0.85, 0.92, 1.0) * pow(1.0 - facing, 2.0) * 1.1;
    FragColor = vec4(colour, 1.0);
}
