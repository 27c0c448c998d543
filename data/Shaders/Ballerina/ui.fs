#version 430 core
// The picture tinted by "setColor", with opacity "alpha" times the picture's own ("alpha" <= 0 shows
// nothing). "colorify" brings its colour in: 0 shows it as a cool grey, 1 in full colour.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D uiTexture;
uniform vec3 setColor;
uniform float alpha;
uniform float colorify;

void main()
{
    if (alpha <= 0.0)
        discard;
    vec4 texel = texture(uiTexture, TexCoords);
    float luma = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    vec3 grey = luma * vec3(0.9, 0.95, 1.05);
    vec3 colour = mix(grey, texel.rgb, clamp(colorify, 0.0, 1.0));
    FragColor = vec4(setColor * colour, clamp(texel.a * alpha, 0.0, 1.0));
}
