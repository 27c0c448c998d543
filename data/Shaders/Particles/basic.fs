#version 430 core
// Soft round sprite: the texture's alpha shapes the particle, tinted by "setColor" and faded by "alpha".
// A radial falloff on top keeps the sprite round and free of quad edges even when the texture is not.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D uiTexture;
uniform vec3 setColor;
uniform float alpha;

void main()
{
    vec4 texel = texture(uiTexture, TexCoords);
    float r = length(TexCoords * 2.0 - 1.0);
    float disc = 1.0 - smoothstep(0.75, 1.0, r);
    float a = texel.a * clamp(alpha, 0.0, 1.0) * disc;
    if (a <= 0.0)
        discard;
    FragColor = vec4(setColor * texel.rgb, a);
}
