#version 430 core
// One direction of a separable Gaussian blur (sigma 4 texels, radius 10). Each pair of neighbouring taps
// is folded into one bilinear fetch placed between them, so 21 taps cost 11 fetches. Alternating
// passes compound: n passes per axis give an overall sigma of 4 * sqrt(n) texels of a 1080-line picture.
// "reach" is how many texels of the image read make one such texel (the image's height over 1080), so a
// blur spreads as far across the picture at every size and at every size of its own targets.
out vec4 FragColor;
in vec2 TexCoords;

// Never set by name: the blur always reads texture unit 0.
uniform sampler2D image;
uniform int horizontal;
uniform float reach;

const float centreWeight = 0.1005898;
const float offsets[5] = float[](1.4765797, 3.4455295, 5.4148988, 7.3849121, 9.3557749);
const float weights[5] = float[](0.1862652, 0.1369400, 0.0787101, 0.0353674, 0.0124225);

vec3 Fetch(vec2 uv, vec2 lo, vec2 hi)
{
    // Clamp by hand: a caller's source texture may wrap (GL default), and wrapping would bleed the
    // opposite edge into this one.
    return texture(image, clamp(uv, lo, hi)).rgb;
}

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec2 lo = 0.5 * texel;
    vec2 hi = 1.0 - 0.5 * texel;
    vec2 step = (horizontal != 0 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y)) * reach;

    vec3 result = Fetch(TexCoords, lo, hi) * centreWeight;
    for (int i = 0; i < 5; ++i)
    {
        vec2 d = step * offsets[i];
        result += Fetch(TexCoords + d, lo, hi) * weights[i];
        result += Fetch(TexCoords - d, lo, hi) * weights[i];
    }
    FragColor = vec4(result, 1.0);
}
