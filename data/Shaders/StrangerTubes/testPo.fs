#version 430 core
// One sprite of the title cloud: a round point, white-hot in the middle and cooling to blue at its edge,
// faded by "alpha". The edge is hard because the points write depth: a soft rim would punch holes in
// the points drawn after it.
out vec4 FragColor;

in vec4 PointColour;
in float Heat;

uniform float alpha;

const vec3 edgeColour = vec3(0.35, 0.5, 1.0);

void main()
{
    vec2 d = gl_PointCoord * 2.0 - 1.0;
    float r2 = dot(d, d);
    if (r2 > 1.0)
        discard;
    float a = PointColour.a * clamp(alpha, 0.0, 1.0);
    if (a <= 0.0)
        discard;
    float centre = exp(-3.0 * r2);
    vec3 colour = PointColour.rgb * mix(edgeColour, vec3(1.2), centre) * (0.5 + 0.9 * Heat);
    FragColor = vec4(colour, a * (0.55 + 0.45 * centre));
}
