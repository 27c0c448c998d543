#version 430 core
// The Climb's last pass: its picture faded towards "fadeColor" by "pictureFade" (0 the picture, 1 only the
// colour), with lens dirt added on top. "fadeAmount" is how brightly the dirt catches the light (the scene
// drives it with the music), 0 leaving the picture untouched; a faint cold tint matches the glow above.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D screenTexture;
uniform sampler2D dirtTexture;
uniform float pictureFade;
uniform vec4 fadeColor;
uniform float fadeAmount;

void main()
{
    vec3 picture = mix(texture(screenTexture, TexCoords).rgb, fadeColor.rgb, clamp(pictureFade, 0.0, 1.0));
    vec3 dirt = texture(dirtTexture, TexCoords).rgb;
    FragColor = vec4(picture + dirt * vec3(0.85, 0.9, 1.0) * max(fadeAmount, 0.0), 1.0);
}
