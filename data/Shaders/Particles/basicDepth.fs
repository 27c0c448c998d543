#version 430 core
// Particle depth pass into the depth-of-field's depth target. Writes the shared encoding (red = distance
// along the view axis, 1 / gl_FragCoord.w; green = 1 for drawn; see FX/DoF/dof.fs) and keeps only the
// sprite's solid core: texels whose alpha is at or below "cutThreshold" are dropped so the soft fringe
// stays out of the depth.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D uiTexture;
uniform float cutThreshold;

void main()
{
    float r = length(TexCoords * 2.0 - 1.0);
    float a = texture(uiTexture, TexCoords).a * (1.0 - smoothstep(0.75, 1.0, r));
    if (a <= cutThreshold)
        discard;
    FragColor = vec4(1.0 / gl_FragCoord.w, 1.0, 0.0, 1.0);
}
