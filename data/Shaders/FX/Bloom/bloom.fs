#version 430 core
// Single-pass bloom: gathers the bright parts of the picture from a disc around each pixel and screens
// that glow over the picture. Only light above a soft threshold spreads, so dark areas keep their depth
// and pick up glow only where something bright is near.
out vec4 FragColor;
in vec2 TexCoords;

uniform sampler2D colorImage;
uniform vec2 screenSize;

// Disc radius as a fraction of the picture height, so the glow looks the same at every resolution.
const float radiusOfHeight = 0.045;
const float threshold = 0.5;
const float knee = 0.25;
const float strength = 2.2;

// A golden-angle spiral over the unit disc (evenly spread, no rows for the eye to catch) with Gaussian
// weights exp(-2.5 r^2); written out so a pixel costs only fetches and multiply-adds.
const int samples = 24;
const vec2 disc[samples] = vec2[](
    vec2(0.14434, 0.00000), vec2(-0.18434, 0.16887), vec2(0.02822, -0.32151), vec2(0.23235, 0.30306),
    vec2(-0.42639, -0.07542), vec2(0.40392, -0.25694), vec2(-0.13510, 0.50257), vec2(-0.25765, -0.49610),
    vec2(0.55901, 0.20415), vec2(-0.58155, 0.24006), vec2(0.28035, -0.59909), vec2(0.20717, 0.66049),
    vec2(-0.62441, -0.36186), vec2(0.73251, -0.16104), vec2(-0.44704, 0.63586), vec2(-0.10328, -0.79697),
    vec2(0.63401, 0.53435), vec2(-0.85318, 0.03528), vec2(0.62233, -0.61930), vec2(-0.04164, 0.90043),
    vec2(-0.59215, -0.70959), vec2(0.93803, 0.12621), vec2(-0.79479, 0.55300), vec2(0.21718, -0.96540));
const float discWeight[samples] = float[](
    0.94925, 0.85535, 0.77073, 0.69449, 0.62578, 0.56388, 0.50810, 0.45783,
    0.41254, 0.37173, 0.33496, 0.30182, 0.27196, 0.24506, 0.22082, 0.19897,
    0.17929, 0.16155, 0.14557, 0.13117, 0.11820, 0.10650, 0.09597, 0.08647);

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
    vec2 lo = 0.5 * texel;
    vec2 hi = 1.0 - 0.5 * texel;
    vec3 colour = texture(colorImage, TexCoords).rgb;

    // A per-pixel turn of the spiral trades the ghost copies a fixed pattern makes around small bright
    // spots for a fine, even grain that the screen blend hides.
    float turn = 6.2831853 * fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    // Turn and scale the unit disc, then squeeze it horizontally so it is round on screen.
    vec2 axis = vec2(cos(turn), sin(turn)) * radiusOfHeight;
    mat2 spin = mat2(screenSize.y / screenSize.x, 0.0, 0.0, 1.0) * mat2(axis.x, axis.y, -axis.y, axis.x);

    vec3 glow = BrightPart(colour) * 0.5;
    float total = 0.5;
    for (int i = 0; i < samples; ++i)
    {
        vec2 uv = clamp(TexCoords + spin * disc[i], lo, hi);
        glow += BrightPart(texture(colorImage, uv).rgb) * discWeight[i];
        total += discWeight[i];
    }
    glow = clamp(glow / total * strength, 0.0, 1.0);

    // Screen blend: brightens towards white without ever clipping past it.
    FragColor = vec4(1.0 - (1.0 - colour) * (1.0 - glow), 1.0);
}
