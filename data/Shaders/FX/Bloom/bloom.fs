#version 430 core
// Single-pass bloom: gathers the bright parts of the picture from a disc around each pixel and screens
// that glow over the picture. Only light above a soft threshold spreads, so dark areas keep their depth
// and pick up glow only where something bright is near.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D colorImage;
uniform vec2 screenSize;

const int samples = 48;
const float goldenAngle = 2.39996323;
// Disc radius as a fraction of the picture height, so the glow looks the same at every resolution.
const float radiusOfHeight = 0.045;
const float threshold = 0.5;
const float knee = 0.25;
const float strength = 2.2;

vec3 BrightPart(vec3 c)
{
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    // Quadratic knee below the threshold so the glow switches on gradually, not at a hard edge.
    float soft = clamp(luma - threshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee + 1e-5);
    float contribution = max(soft, luma - threshold) / max(luma, 1e-5);
    return c * contribution;
}

void main()
{
    vec2 texel = 1.0 / max(screenSize, vec2(1.0));
    float radius = radiusOfHeight * screenSize.y;
    vec3 colour = texture(colorImage, TexCoords).rgb;

    // A per-pixel turn of the sample spiral trades the ghost copies a fixed pattern makes around small
    // bright spots for a fine, even grain that the screen blend hides.
    float turn = 6.2831853 * fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));

    vec3 glow = BrightPart(colour) * 0.5;
    float total = 0.5;
    for (int i = 0; i < samples; ++i)
    {
        float r = sqrt((float(i) + 0.5) / float(samples));
        float a = float(i) * goldenAngle + turn;
        vec2 uv = TexCoords + vec2(cos(a), sin(a)) * r * radius * texel;
        float w = exp(-2.5 * r * r);
        glow += BrightPart(texture(colorImage, clamp(uv, 0.5 * texel, 1.0 - 0.5 * texel)).rgb) * w;
        total += w;
    }
    glow = clamp(glow / total * strength, 0.0, 1.0);

    // Screen blend: brightens towards white without ever clipping past it.
    FragColor = vec4(1.0 - (1.0 - colour) * (1.0 - glow), 1.0);
}
