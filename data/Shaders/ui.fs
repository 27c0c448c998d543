#version 430 core
// The picture tinted by "setColor", with opacity "alpha" times the picture's own; "alpha" <= 0 shows nothing.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D uiTexture;
uniform vec3 setColor;
uniform float alpha;

void main()
{
    if (alpha <= 0.0)
        discard;
    vec4 texel = texture(uiTexture, TexCoords);
    // A picture without alpha of its own (a JPEG: every texel opaque) is light on black, so its brightness
    // is how much it covers: a bar of light then blends over what lies behind as a glow, not as an opaque
    // pole with dark edges. Drawn without blending (a backdrop) it looks as before; pictures with their own
    // alpha keep it.
    float cover = texel.a < 1.0 ? texel.a : max(max(texel.r, texel.g), texel.b);
    FragColor = vec4(setColor * texel.rgb, clamp(cover * alpha, 0.0, 1.0));
}
