#version 430 core
// Shows the picture on unit 0, faded towards "fadeColor" by "fadeAmount" (0 the picture, 1 only the
// colour). A program whose owner never sets the colour fades to black.
// The output is opaque because callers leave blending on: a translucent result would be mixed with
// whatever the target was cleared to.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D screenTexture;
uniform float fadeAmount;
uniform vec4 fadeColor;

void main()
{
    vec3 colour = texture(screenTexture, TexCoords).rgb;
    FragColor = vec4(mix(colour, fadeColor.rgb, clamp(fadeAmount, 0.0, 1.0)), 1.0);
}
