#version 430 core
// One round sprite of the title cloud, faded by "alpha" (0 invisible, 1 as the title picture).
// The disc has a hard edge: the points write depth, so a soft rim would punch holes in its neighbours.
out vec4 FragColor;

in vec4 PointColour;

uniform float alpha;

void main()
{
    vec2 d = gl_PointCoord * 2.0 - 1.0;
    if (dot(d, d) > 1.0)
        discard;
    float a = PointColour.a * clamp(alpha, 0.0, 1.0);
    if (a <= 0.0)
        discard;
    FragColor = vec4(PointColour.rgb, a);
}
