#version 430 core
// Vignette: a radial darkening that follows the frame's shape, strongest in the corners.
//   "amount" - how much the corners darken (0 leaves the picture alone, 1 takes the corners to black);
//   "size"   - how far in from the corners the darkening reaches: 0.1 touches only the corners, 0.2
//              reaches past the middle of the edges, 1/3 and more spreads from the centre outwards.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D colorImage;
uniform float amount;
uniform float size;

const float cornerRadius = 1.4142136;

void main()
{
    vec3 colour = texture(colorImage, TexCoords).rgb;
    // 0 at the centre, 1 at the middle of each edge, sqrt(2) in the corners.
    float r = length(TexCoords * 2.0 - 1.0);
    float reach = clamp(3.0 * size, 0.0, 1.0);
    float inner = cornerRadius * (1.0 - reach);
    float shade = smoothstep(inner, cornerRadius + 1e-4, r);
    FragColor = vec4(colour * (1.0 - clamp(amount, 0.0, 1.0) * shade), 1.0);
}
