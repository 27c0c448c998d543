#version 430 core
// Lens dirt added on top of the finished picture: "fadeAmount" is how brightly it catches the light
// (the scene drives it with the music), 0 leaving the picture untouched. A faint cold tint matches the
// glow above.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D screenTexture;
uniform float fadeAmount;

void main()
{
    vec3 dirt = texture(screenTexture, TexCoords).rgb;
    FragColor = vec4(dirt * vec3(0.85, 0.9, 1.0) * max(fadeAmount, 0.0), 1.0);
}
