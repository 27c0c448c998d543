#version 430 core
// Shows the picture on unit 0, faded towards black by "fadeAmount" (0 the picture, 1 black).
// The output is opaque because callers leave blending on: a translucent result would be mixed with
// whatever the target was cleared to.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D screenTexture;
uniform float fadeAmount;

void main()
{
    vec3 colour = texture(screenTexture, TexCoords).rgb;
    FragColor = vec4(colour * (1.0 - clamp(fadeAmount, 0.0, 1.0)), 1.0);
}
