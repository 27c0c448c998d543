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
    FragColor = vec4(setColor * texel.rgb, clamp(texel.a * alpha, 0.0, 1.0));
}
