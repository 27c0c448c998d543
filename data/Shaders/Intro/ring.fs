#version 430 core
// Brushed metal. The picture on unit 0 ("ringDiffuseMap") is mirrored in the surface as a sphere map,
// "ringNormalMap" adds relief, "lightPos" lights it and "specColor" colours the highlight.
out vec4 FragColor;

in vec3 FragPos;
in vec3 Normal;
in vec3 Tangent;
in vec2 TexCoords;
in vec3 ViewNormal;

uniform sampler2D ringDiffuseMap;
uniform sampler2D ringNormalMap;
uniform vec3 lightPos[1];
uniform vec3 viewPos;
uniform vec3 specColor;

const vec3 metal = vec3(0.55, 0.57, 0.62);

vec3 SurfaceNormal()
{
    // Grooves finer than about two pixels fade out flat instead of beating into moire where the surface
    // runs away from the eye (a long tunnel, a ring passing close); measured before any branch, where
    // derivatives are defined.
    float groove = TexCoords.y * 900.0;
    float resolved = clamp(1.0 - fwidth(groove) / 3.14159, 0.0, 1.0);
    vec3 n = normalize(Normal);
    vec3 t = Tangent - n * dot(Tangent, n);
    if (dot(t, t) < 1e-8)
        return n;
    t = normalize(t);
    vec3 b = cross(n, t);
    // A unit without a picture reads black; the ring then gets fine lathe grooves of its own instead
    // of a normal that points nowhere.
    vec3 texel = texture(ringNormalMap, TexCoords).rgb;
    vec3 local = dot(texel, texel) > 0.01 ? texel * 2.0 - 1.0 : vec3(0.12 * resolved * sin(groove), 0.0, 1.0);
    return normalize(mat3(t, b, n) * local);
}

void main()
{
    vec3 n = SurfaceNormal();
    vec3 v = normalize(viewPos - FragPos);
    vec3 l = normalize(lightPos[0] - FragPos);
    vec3 h = normalize(l + v);

    // A program whose owner never sets the highlight colour gets a white one.
    vec3 highlightColour = dot(specColor, specColor) > 0.0 ? specColor : vec3(1.0);

    vec3 vn = normalize(ViewNormal);
    vec3 reflection = texture(ringDiffuseMap, vn.xy * 0.5 + 0.5).rgb;

    float diffuse = max(dot(n, l), 0.0);
    float frontLight = 0.35 * max(dot(n, v), 0.0);
    float highlight = pow(max(dot(n, h), 0.0), 48.0);
    float fresnel = 0.25 + 0.75 * pow(1.0 - max(dot(n, v), 0.0), 4.0);

    vec3 colour = metal * (0.06 + 0.6 * diffuse + frontLight);
    colour += reflection * metal * (0.35 + 0.5 * fresnel);
    colour += highlightColour * highlight * 1.2;
    FragColor = vec4(colour, 1.0);
}
