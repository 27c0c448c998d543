/*
 * Paints each of the show's pictures procedurally and writes it to a file. Each helper in the
 * anonymous namespace builds an Image, fills it per pixel through ForEach with Paint colours,
 * Noise and distance falloffs, and then writes it, returning whether that succeeded. Lettering is
 * first drawn into one-channel masks and then laid over a picture with PaintText, or turned into
 * white-on-transparent RGBA with TextWithAlpha. Generate loads the shared fonts once, calls every
 * helper with a path under dataDir and collects the names of those that fail, so one failure does
 * not stop the rest. ShownFlipped names the pictures whose helpers call FlipVertical before
 * writing.
 */
#include "art/Pictures.h"

#include "art/Paint.h"
#include "common/Font.h"
#include "common/Noise.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace QuillonGL::AssetGen
{

namespace
{
// Used to turn atan2 angles into fractions of a turn and to make the half sine waves in Bar and
// CherryTexture.
constexpr float pi = 3.14159265f;

// The five faces shared by the pictures that carry lettering. OverlayFont loads its own monospaced
// face separately.
struct Fonts
{
    Font serif, serifBold, sans, light, condensedBold;
    bool Load()
    {
        // Because && short-circuits, the fonts after the first failing one are never loaded, and
        // the whole set reports failure.
        return serif.Load(FontPath("DejaVuSerif.ttf")) && serifBold.Load(FontPath("DejaVuSerif-Bold.ttf")) &&
               sans.Load(FontPath("DejaVuSans.ttf")) && light.Load(FontPath("DejaVuSans-ExtraLight.ttf")) &&
               condensedBold.Load(FontPath("DejaVuSansCondensed-Bold.ttf"));
    }
};

// Runs f(x, y, u, v, pixel) for every pixel; u, v in [0, 1] with v = 0 at the top row.
void ForEach(Image& image, const std::function<void(int, int, float, float, float*)>& f)
{
    // Samples are taken at pixel centres. For a 512-wide image, x = 0 gives u = 0.5 / 512 ≈ 0.001
    // and x = 511 gives ≈ 0.999, so u and v never reach exactly 0 or 1.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            f(x, y, (x + 0.5f) / image.width, (y + 0.5f) / image.height, image.At(x, y));
}

// Lays a text mask's colour and a warm halo over an RGB picture.
void PaintText(Image& image, const Image& mask, const glm::vec3& colour, const glm::vec3& halo,
               int haloRadius, float haloStrength)
{
    // The halo comes from a blurred copy of the mask, so it spreads haloRadius beyond the letters
    // while the sharp mask still sets the letter colour.
    Image glow = mask;
    glow.Blur(haloRadius);
    ForEach(image,
            [&](int x, int y, float, float, float* p)
            {
                // The halo is added before the letters are blended over it, so inside the letters
                // the lettering colour covers most of the halo, and outside them only the glow
                // shows.
                Paint::Add(p, halo * (glow.At(x, y)[0] * haloStrength));
                Paint::Over(p, colour, mask.At(x, y)[0]);
            });
}

// White text on transparent with a faint dark halo, so it reads over any backdrop.
Image TextWithAlpha(const Image& mask, float shadow, int shadowRadius)
{
    // A blurred copy of the coverage gives the shadow, which extends shadowRadius beyond the
    // letters.
    Image soft = mask;
    soft.Blur(shadowRadius);
    Image out(mask.width, mask.height, 4);
    ForEach(out,
            [&](int x, int y, float, float, float* p)
            {
                float c = mask.At(x, y)[0];
                // The blurred coverage is doubled and capped at 1, so the shadow reaches full
                // strength half way into its falloff. It is then scaled by the shadow strength.
                float s = std::min(1.0f, soft.At(x, y)[0] * 2.0f) * shadow;
                // The letter and its shadow are combined as one layer over another. For example, c
                // = 0.5 and s = 0.2 give alpha = 0.5 + 0.5 × 0.2 = 0.6.
                float alpha = c + (1 - c) * s;
                // With straight alpha, colour × alpha must equal the letter coverage, so white = c
                // / alpha (0.5 / 0.6 ≈ 0.83 in the example). The rest of alpha then reads as a
                // dark shadow. Where alpha is 0, the colour is unused, and 1 avoids a division by
                // zero.
                float white = alpha > 0 ? c / alpha : 1.0f;
                p[0] = white;
                // The green and blue channels dip slightly where coverage is partial, warming soft
                // edges. At full coverage, white = 1 and c = 1, so all three channels return to
                // exactly 1.
                p[1] = white * 0.97f + 0.03f * c;
                p[2] = white * 0.92f + 0.08f * c;
                p[3] = alpha;
            });
    return out;
}

// The mode chooser's banner, in the loading picture's colours.
bool LauncherBanner(const std::string& path, const Fonts& fonts)
{
    // The banner is written as a BMP, unlike the other pictures.
    Image image(512, 256, 3);
    ForEach(image,
            [](int x, int y, float, float v, float* p)
            {
                glm::vec3 c = glm::mix(Paint::night, Paint::indigo, Paint::Smooth(0.0f, 1.0f, v));
                // Glow(v - 1) peaks at the bottom row, so the ember light rises from the lower
                // edge. It is about 0.4 × e^-… of full strength by the middle.
                c += Paint::ember * (Paint::Glow(v - 1.0f, 0.3f) * 0.4f);
                // Fbm is shifted by +1 so that the violet haze is added, not subtracted, wherever
                // the noise is above -1.
                c += Paint::violet * (0.06f * (Noise::Fbm(x / 130.0f, y / 90.0f, 0.5f, 5) + 1.0f));
                Paint::Set(p, c);
            });
    // Seed 21 fixes the spark layout between runs. The last two arguments give the vertical band,
    // 0.45 to 1, the lower part where the ember glow sits.
    Paint::Sparks(image, 90, 0.7f, 2.0f, Paint::ember, 0.9f, 21, 0.45f, 1.0f);
    Image mask(512, 256, 1);
    fonts.serif.DrawCentred(mask, "Halcyon - Emberfall", 256, 130, 46, 2);
    fonts.light.DrawCentred(mask, "C H O O S E   A   M O D E", 256, 180, 14, 3);
    // The text is laid last but before the vignette, so the vignette darkens the corners of the
    // lettering too.
    PaintText(image, mask, glm::vec3(1.0f, 0.93f, 0.82f), Paint::ember, 8, 0.9f);
    Paint::Vignette(image, 0.5f);
    return image.WriteBmp(path);
}

// Builds the 1024-square loading screen: the banner's gradient and ember glow, two spark layers, a
// title, a caption and a thin rule between them, then vignette and grain, written as JPEG.
bool Loading(const std::string& path, const Fonts& fonts)
{
    Image image(1024, 1024, 3);
    ForEach(image,
            [](int x, int y, float, float v, float* p)
            {
                // Smooth starting at 0.1 keeps the top tenth in pure night before it turns to
                // indigo.
                glm::vec3 c = glm::mix(Paint::night, Paint::indigo, Paint::Smooth(0.1f, 1.0f, v));
                c += Paint::ember * (Paint::Glow(v - 1.0f, 0.22f) * 0.35f);
                float haze = Noise::Fbm(x / 260.0f, y / 180.0f, 0.5f, 5);
                // The violet haze is faded in between v 0.2 and 0.9, so the top of the picture
                // stays clear.
                c += Paint::violet * (0.07f * (haze + 1.0f) * Paint::Smooth(0.2f, 0.9f, v));
                Paint::Set(p, c);
            });
    Paint::Sparks(image, 220, 0.7f, 2.6f, Paint::ember, 0.9f, 11, 0.45f, 1.0f);
    // The second layer of fewer, larger gold sparks uses its own seed and a narrower band (0.6 to
    // 1), so it does not repeat the ember layout.
    Paint::Sparks(image, 60, 1.0f, 3.5f, Paint::gold, 0.5f, 12, 0.6f, 1.0f);
    Image mask(1024, 1024, 1);
    fonts.serif.DrawCentred(mask, "Halcyon - Emberfall", 512, 540, 84, 2);
    fonts.light.DrawCentred(mask, "L O A D I N G", 512, 640, 26, 4);
    // A thin rule between the title and the caption.
    ForEach(mask,
            [](int, int, float u, float v, float* p)
            {
                // v = 0.5813 is row ≈ 595 of 1024, between the title at 540 and the caption at
                // 640, and the Glow width of 0.0012 keeps the rule about a pixel or two thick.
                // Across the picture, Smooth falls to 0 once |u - 0.5| × 2.6 reaches 0.5, that is
                // at |u - 0.5| ≈ 0.19, so the rule runs from about u 0.31 to 0.69. max keeps any
                // letter pixels it crosses.
                p[0] = std::max(p[0], Paint::Glow(v - 0.5813f, 0.0012f) *
                                          Paint::Smooth(0.5f, 0.0f, std::fabs(u - 0.5f) * 2.6f));
            });
    PaintText(image, mask, glm::vec3(1.0f, 0.93f, 0.82f), Paint::ember, 14, 0.9f);
    Paint::Vignette(image, 0.6f);
    // Grain is applied last, over the vignette, so the darkened corners are dithered as well.
    Paint::Grain(image, 0.012f, 13);
    return image.WriteJpg(path);
}

// Draws a glowing ring on a transparent 512-square PNG: a thin white line with wider ice-blue
// halos.
bool IntroCircle(const std::string& path)
{
    Image image(512, 512, 4);
    ForEach(image,
            [](int, int, float u, float v, float* p)
            {
                // r is 1 at the middle of each edge, so the ring at r = 0.86 has a radius of 0.43
                // × 512 ≈ 220 pixels.
                float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
                float core = Paint::Glow(r - 0.86f, 0.007f);
                float halo = Paint::Glow(r - 0.86f, 0.05f) * 0.35f + Paint::Glow(r - 0.86f, 0.15f) * 0.08f;
                // The colour turns from ice to white only where the thin core glows. The wide
                // halos keep the ice tint.
                glm::vec3 c = glm::mix(Paint::ice, glm::vec3(1.0f), core);
                Paint::Set(p, c);
                // Alpha carries the shape. At the ring's centre line core = 1, so alpha is 1;
                // between the core and the halos it is their sum, capped at 1.
                p[3] = std::min(1.0f, core + halo);
            });
    return image.WritePng(path);
}

// The dusky landscape of the intro: violet sky, an ember horizon, clouds and two mountain ranges.
bool IntroSphereMap(const std::string& path)
{
    // The picture is painted with v = 0 at the top and flipped just before writing. Its file name
    // is therefore listed in ShownFlipped.
    Image image(1920, 1080, 3);
    const float horizon = 0.64f;
    ForEach(image,
            [&](int x, int y, float u, float v, float* p)
            {
                // t reaches 1 at the horizon, so the sky gradient finishes there rather than at
                // the bottom row.
                float t = v / horizon;
                glm::vec3 sky =
                    glm::mix(Paint::night * 1.4f, Paint::violet * 0.8f, Paint::Smooth(0.15f, 1.0f, t));
                // An ember band centred on the horizon is blended in at up to 80 %.
                sky = glm::mix(sky, Paint::ember * 0.95f, Paint::Glow(v - horizon, 0.1f) * 0.8f);
                // The horizontal distance is scaled by 1.78, about 1920 / 1080, so the sun is
                // round in pixels. It sits at u 0.63, just above the horizon (v ≈ 0.625).
                float sx = (u - 0.63f) * 1.78f, sy = v - horizon + 0.015f;
                sky += Paint::gold * (Paint::Glow(std::hypot(sx, sy), 0.035f) * 0.9f +
                                      Paint::Glow(std::hypot(sx, sy), 0.2f) * 0.25f);
                float cloud = Noise::Fbm(x / 520.0f, y / 150.0f, 3.1f, 6);
                // Clouds appear only between v 0.12 and the horizon. The last factor falls to 0 as
                // v approaches the horizon, so no cloud hides the ridge line.
                float cover = Paint::Smooth(0.0f, 0.55f, cloud) * Paint::Smooth(0.12f, 0.35f, v) *
                              Paint::Smooth(horizon, 0.45f, v);
                // The clouds are violet high up and lit in ember and gold near the horizon,
                // changing between v 0.3 and 0.62.
                glm::vec3 lit = glm::mix(Paint::violet * 0.5f, Paint::ember * 0.8f + Paint::gold * 0.1f,
                                         Paint::Smooth(0.3f, 0.62f, v));
                sky = glm::mix(sky, lit, cover * 0.75f);
                // Far range, hazy, then a near range in near black.
                auto ridge = [](float s, uint32_t seed)
                { return 1.0f - std::fabs(Noise::Fbm(s, 0.0f, 0.0f, 5, 0.5f, 0, seed)); };
                float far = horizon - 0.02f - 0.09f * ridge(x / 420.0f, 5);
                // The near range sits lower (0.05 below the horizon) with taller peaks, up to
                // 0.13, and samples the noise at another scale, offset and seed, so its outline is
                // unlike the far one.
                float near = horizon + 0.05f - 0.13f * ridge(x / 300.0f + 7.0f, 9);
                glm::vec3 c = sky;
                if (v > far)
                    c = glm::mix(Paint::violet * 0.32f + Paint::ember * 0.12f, Paint::indigo * 0.5f,
                                 Paint::Smooth(far, far + 0.15f, v));
                // This test runs after the far range, so wherever the near range is higher on
                // screen, it overwrites the far colour.
                if (v > near)
                    c = glm::mix(Paint::night * 0.9f + Paint::ember * 0.03f, Paint::night * 0.5f,
                                 Paint::Smooth(near, 1.0f, v));
                Paint::Set(p, c);
            });
    // Stars are kept to the top 35 % of the picture, which is the sky, since it has not been
    // flipped yet.
    Paint::Sparks(image, 500, 0.5f, 1.3f, glm::vec3(0.85f, 0.9f, 1.0f), 0.6f, 21, 0.0f, 0.35f);
    Paint::Vignette(image, 0.35f);
    Paint::Grain(image, 0.01f, 22);
    // The flip comes after the sparks, vignette and grain, so every layer ends up mirrored
    // together.
    image.FlipVertical();
    return image.WriteJpg(path);
}

// Solid white lettering on transparent with softened edges. The show draws a title as a cloud of points
// that take their colour from this picture, so the cloud comes from those points, not from the picture.
bool TitleText(const std::string& path, int width, int height, const std::function<void(Image&)>& write)
{
    // The caller draws the lettering into the one-channel mask. Blur(2) then softens its edges
    // before the mask becomes alpha.
    Image mask(width, height, 1);
    write(mask);
    mask.Blur(2);
    Image out(width, height, 4);
    ForEach(out,
            [&](int x, int y, float, float, float* p)
            {
                // The colour is white everywhere, including fully transparent pixels, so filtering
                // between lettering and empty space never darkens an edge.
                p[0] = p[1] = p[2] = 1.0f;
                p[3] = mask.At(x, y)[0];
            });
    return out.WritePng(path);
}

// A bar of light: the intro's spectrum bars and the falling scene's beams.
bool Bar(const std::string& path)
{
    Image image(64, 256, 3);
    ForEach(image,
            [](int, int, float u, float v, float* p)
            {
                // A shaft of light: a broad bright core in a soft halo that dies out before the sides, so
                // where the picture is shown as light (its brightness as its cover) it has no edge.
                float across = std::fabs(u - 0.5f) * 2.0f;
                // across runs from 0 at the centre line to 1 at either side. At the centre, body =
                // (0.75 + 0.25) × 1 = 1. Smooth(1, 0.8) takes it to 0 over the outer tenth on each
                // side.
                float body = (Paint::Glow(across, 0.5f) * 0.75f + Paint::Glow(across, 0.9f) * 0.25f) *
                             Paint::Smooth(1.0f, 0.8f, across);
                // Each end fades in over the first and last 6 % of the height.
                float ends = Paint::Smooth(0.0f, 0.06f, v) * Paint::Smooth(1.0f, 0.94f, v);
                // The brightness dips to 0.85 at the ends and reaches 1 in the middle, where
                // sin(0.5π) = 1.
                float shade = 0.85f + 0.15f * std::sin(v * pi);
                Paint::Set(p, glm::vec3(body * ends * shade));
            });
    return image.WriteJpg(path);
}

// Engraving height of the ring metal: rims, grooves and a band of rune-like marks around the ring.
Image RingHeight()
{
    // Every engraving below is measured in u and v, so changing the size changes only the
    // resolution.
    const int size = 1024;
    Image height(size, size, 1);
    const int glyphs = 24;
    ForEach(height,
            [&](int, int, float u, float v, float* p)
            {
                // The height starts at 1 and the grooves subtract from it. The studs add to it, so
                // heights run above and below 1, which RingMaps relies on.
                float h = 1.0f;
                // Two deep grooves lie at v 0.16 and 0.84, with two shallower ones at 0.2 and 0.8.
                // The pattern is mirrored about v = 0.5.
                h -= 0.5f * (Paint::Glow(v - 0.16f, 0.004f) + Paint::Glow(v - 0.84f, 0.004f));
                h -= 0.3f * (Paint::Glow(v - 0.2f, 0.0025f) + Paint::Glow(v - 0.8f, 0.0025f));
                // Each border is bevelled down by up to 0.25 within 0.08 of the top or bottom
                // edge.
                h -= 0.25f * (Paint::Smooth(0.08f, 0.0f, v) + Paint::Smooth(0.92f, 1.0f, v));
                // One glyph per cell along u: strokes between points of a 3 x 3 lattice.
                int cell = std::min(glyphs - 1, static_cast<int>(u * glyphs));
                // gx is the position across this glyph's cell, in 0..1. gy maps v 0.3..0.7 to
                // 0..1, and the test below allows 0.1 beyond that so stroke ends are not cut off.
                float gx = u * glyphs - cell, gy = (v - 0.3f) / 0.4f;
                if (gy > -0.1f && gy < 1.1f)
                {
                    float best = 1e9f;
                    // Each glyph is four line segments. best ends as the distance from this pixel
                    // to the nearest of them.
                    for (int s = 0; s < 4; ++s)
                    {
                        auto lattice = [&](int k)
                        {
                            // The hash of cell, stroke and end picks one of the 9 lattice points
                            // (i in 0..8), and the same inputs always give the same point. Column
                            // i % 3 gives x 0.2, 0.5 or 0.8, and row i / 3 gives y 0.05, 0.5 or
                            // 0.95. For example, i = 7 gives (0.5, 0.95).
                            int i = static_cast<int>(Noise::Hash(cell, s, k, 31) % 9);
                            return glm::vec2(0.2f + 0.3f * (i % 3), 0.05f + 0.45f * (i / 3));
                        };
                        glm::vec2 a = lattice(0), b = lattice(1), q(gx, gy);
                        glm::vec2 ab = b - a;
                        // t is the projection of q onto the segment, clamped to its ends. When
                        // both ends are the same lattice point, ab is zero and t = 0, so that
                        // stroke becomes a single dot.
                        float t = glm::dot(ab, ab) > 0
                                      ? std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f)
                                      : 0.0f;
                        // The distance is in cell units, which differ across and along the band,
                        // so strokes are not equally thick in both directions.
                        best = std::min(best, glm::length(q - a - ab * t));
                    }
                    // Lattice units are 0.4 of the height in v and 1/24 in u; 0.045 makes strokes about 2%
                    // wide.
                    h -= 0.7f * Paint::Smooth(0.06f, 0.03f, best);
                }
                // Small round studs between the glyphs.
                float stud = std::hypot((u * glyphs - std::floor(u * glyphs)) - 0.0f, (v - 0.5f) * 4.0f);
                // Each stud is measured against both the left and the right border of the current
                // cell, so a stud at the boundary between two cells is round from both sides. v is
                // scaled by 4 and centred on 0.5.
                stud = std::min(stud,
                                std::hypot((u * glyphs - std::floor(u * glyphs)) - 1.0f, (v - 0.5f) * 4.0f));
                // Inside Smooth(0.12, 0.08), studs raise the height by 0.3, lifting it above 1.
                // RingMaps brightens these raised parts.
                h += 0.3f * Paint::Smooth(0.12f, 0.08f, stud);
                p[0] = h;
            });
    height.Blur(1, true);
    return height;
}

bool RingMaps(const std::string& diffusePath, const std::string& normalPath)
{
    // The diffuse colour and the normal map are both derived from this one height field, so
    // grooves and shading always line up.
    Image height = RingHeight();
    const int size = height.width;
    Image diffuse(size, size, 3);
    Image normal(size, size, 3);
    ForEach(diffuse,
            [&](int x, int y, float u, float v, float* p)
            {
                // v is scaled 40 times more than u, so the noise is stretched into fine streaks
                // running along u, like brushing.
                float brushed = Noise::Fbm(u * 4.0f, v * 160.0f, 0.0f, 4, 0.5f, 4) * 0.5f + 0.5f;
                float wear = Noise::Fbm(u * 6.0f, v * 6.0f, 2.0f, 4, 0.5f, 6) * 0.5f + 0.5f;
                glm::vec3 steel(0.52f, 0.53f, 0.58f), brass(0.72f, 0.56f, 0.34f);
                glm::vec3 metal = glm::mix(steel, brass, 0.25f + 0.2f * Paint::Smooth(0.2f, 0.8f, wear)) *
                                  (0.82f + 0.25f * brushed);
                float h = height.At(x, y)[0];
                // Where the height is 0.95 or more the colour is bare metal. At 0.4 or less it is
                // the dark, ember-tinted groove colour, with a blend between.
                float cut = Paint::Smooth(0.95f, 0.4f, h);
                glm::vec3 c = glm::mix(metal, glm::vec3(0.08f, 0.05f, 0.05f) + Paint::ember * 0.12f, cut);
                // Only studs rise above 1, and they are lightened by up to 25 % at height 1.25.
                c *= 1.0f + 0.25f * Paint::Smooth(1.0f, 1.25f, h);
                Paint::Set(p, c);
                // The neighbour lookup wraps around at the borders. Adding size before the modulo
                // keeps x - 1 = -1 at 0 from giving a negative index.
                auto H = [&](int dx, int dy)
                { return height.At((x + dx + size) % size, (y + dy + size) % size)[0]; };
                // Tangent-space normal: x along u, y along increasing rows (the importer flips v, so rows run
                // with +t).
                float sx = (H(1, 0) - H(-1, 0)) * 6.0f, sy = (H(0, 1) - H(0, -1)) * 6.0f;
                // The central differences are steepened by 6. A flat area gives (0, 0, 1), which
                // is packed below into the colour (0.5, 0.5, 1).
                glm::vec3 n = glm::normalize(glm::vec3(-sx, -sy, 1.0f));
                // The normal map has the same size as the diffuse map, so the diffuse loop's x and
                // y address it directly.
                Paint::Set(normal.At(x, y), n * 0.5f + 0.5f);
            });
    return diffuse.WriteJpg(diffusePath) && normal.WriteJpg(normalPath, 95);
}

// Builds the opening scene's background: an indigo sky with a tilted ice-blue shaft of light from
// the top, violet fog, ember at the bottom and two spark layers. The picture is flipped before
// writing.
bool OpeningBackground(const std::string& path)
{
    Image image(1920, 1080, 3);
    ForEach(image,
            [](int x, int y, float u, float v, float* p)
            {
                glm::vec3 c =
                    glm::mix(Paint::indigo * 0.9f, Paint::night * 1.4f, Paint::Smooth(0.0f, 0.9f, v));
                // The shaft's centre line slants as v grows. At v = 1 it would be centred at u =
                // 0.5 - 0.18 / 1.78 ≈ 0.40, but Smooth(1, 0, v) fades it out toward that end.
                float shaft = Paint::Glow((u - 0.5f) * 1.78f + (v - 0.0f) * 0.18f, 0.22f) *
                              Paint::Smooth(1.0f, 0.0f, v);
                c += Paint::ice * (0.16f * shaft);
                float fog = Noise::Fbm(x / 700.0f, y / 160.0f, 1.7f, 5) * 0.5f + 0.5f;
                // Squaring the fog keeps its thin parts faint and lets only dense patches show.
                c += Paint::violet * (0.18f * fog * fog * Paint::Smooth(0.2f, 0.85f, v));
                c += Paint::ember * (0.05f * Paint::Glow(v - 1.0f, 0.2f));
                Paint::Set(p, c);
            });
    // No vertical band is passed, so the ice sparks use the full height. The ember sparks are
    // limited to 0.45..1 of it.
    Paint::Sparks(image, 260, 0.6f, 1.8f, Paint::ice, 0.25f, 41);
    Paint::Sparks(image, 90, 0.8f, 2.2f, Paint::ember, 0.35f, 42, 0.5f, 1.0f);
    Paint::Vignette(image, 0.5f);
    Paint::Grain(image, 0.01f, 43);
    // The flip comes after the grain and vignette. This file is listed in ShownFlipped.
    image.FlipVertical();
    return image.WriteJpg(path);
}

// Dark polished stone with a ring of engraved circles around the impact point at its centre.
bool OpeningFloor(const std::string& path)
{
    Image image(1024, 1024, 3);
    ForEach(image,
            [](int x, int y, float u, float v, float* p)
            {
                // 1 - |Fbm| peaks along the noise's zero crossings. Raising it to the 12th power
                // keeps only those crests as thin veins: 0.9 becomes about 0.28 and 0.7 about
                // 0.014.
                float vein = 1.0f - std::fabs(Noise::Fbm(x / 300.0f, y / 300.0f, 4.0f, 6, 0.55f));
                vein = std::pow(vein, 12.0f);
                float mottle = Noise::Fbm(x / 90.0f, y / 90.0f, 9.0f, 4) * 0.5f + 0.5f;
                glm::vec3 c = Paint::night * (1.6f + 0.8f * mottle) + Paint::violet * (0.18f * vein);
                // r is 1 at the middle of each edge and about 1.41 in the corners.
                float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
                float angle = std::atan2(v - 0.5f, u - 0.5f);
                float lines = 0;
                // Each radius draws one thin engraved circle. The pair 0.34 and 0.36 bounds the
                // band of ticks below.
                for (float radius : {0.12f, 0.2f, 0.34f, 0.36f, 0.55f, 0.8f})
                    lines += Paint::Glow(r - radius, 0.0022f);
                // sin(12 × angle) is zero 24 times per turn, giving 24 spokes. Multiplying by r
                // makes the spoke width roughly constant in distance rather than in angle. The
                // spokes are confined to r 0.36..0.55, with soft ends.
                float spokes = Paint::Glow(std::sin(angle * 12.0f) * r, 0.003f) *
                               Paint::Smooth(0.36f, 0.4f, r) * Paint::Smooth(0.55f, 0.51f, r);
                // sin(72 × angle) gives 144 fine ticks, kept to the narrow band between the
                // circles at 0.34 and 0.36.
                float ticks = Paint::Glow(std::sin(angle * 72.0f) * r, 0.0025f) *
                              Paint::Smooth(0.34f, 0.345f, r) * Paint::Smooth(0.36f, 0.355f, r);
                // The engraving is capped at full gold, so crossings of circles, spokes and ticks
                // do not overshoot.
                c = glm::mix(c, Paint::gold * 0.55f, std::min(1.0f, (lines + spokes + ticks) * 0.8f));
                float tiles = std::min(
                    Paint::Smooth(0.0f, 0.004f, std::fabs(std::fmod(u * 8.0f, 1.0f) - 0.5f) - 0.497f), 1.0f);
                c *= 1.0f - 0.3f * (1.0f - tiles) * Paint::Smooth(0.8f, 0.9f, r);
                // This last factor darkens toward the corners, by 0.5 at r = 1.4.
                c *= 1.0f - 0.5f * Paint::Smooth(0.7f, 1.4f, r);
                Paint::Set(p, c);
            });
    Paint::Grain(image, 0.012f, 51);
    return image.WriteJpg(path);
}

// Molten cracks running out from the impact point at the centre.
bool Spill(const std::string& path)
{
    Image image(1024, 1024, 3);
    // The angle coordinate below spans 0..12, and this same 12 is passed to Fbm together with it.
    const int period = 12;
    ForEach(image,
            [&](int, int, float u, float v, float* p)
            {
                float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
                // The angle is mapped from -π..π to 0..1 and then to 0..period, so both ends of a
                // turn land on 0 and 12.
                float a = (std::atan2(v - 0.5f, u - 0.5f) / (2 * pi) + 0.5f) * period;
                float warp = Noise::Fbm(a, r * 3.0f, 5.0f, 3, 0.5f, period);
                // The crack pattern is sampled at the angle, shifted by a slower warp noise so the
                // cracks wander instead of running as straight rays. It uses its own seed.
                float crack =
                    1.0f - std::fabs(Noise::Fbm(a + warp * 0.6f, r * 5.0f, 0.0f, 5, 0.5f, period, 3));
                // The 18th power keeps only the sharpest crests as thin cracks, which fade out
                // toward r = 1.
                float thin = std::pow(crack, 18.0f) * Paint::Smooth(1.0f, 0.15f, r);
                float core = Paint::Glow(r, 0.1f) + Paint::Glow(r, 0.3f) * 0.25f;
                // The heat is capped at 1.5. At the centre, r = 0 gives core = 1 + 0.25 = 1.25, so
                // ember is full, gold is full at 0.6 (Smooth(0.6, 1.2) = 1), and white is 0.5 ×
                // 0.5 = 0.25.
                float heat = std::min(1.5f, thin * 1.3f + core);
                glm::vec3 c = Paint::ember * std::min(1.0f, heat * 1.4f) +
                              Paint::gold * Paint::Smooth(0.6f, 1.2f, heat) * 0.6f;
                // White is added only above heat 1, so only the hottest cracks and the centre
                // bleach toward white.
                c += glm::vec3(1.0f) * Paint::Smooth(1.0f, 1.5f, heat) * 0.5f;
                c += Paint::violet * (0.05f * Paint::Smooth(1.0f, 0.0f, r));
                Paint::Set(p, c);
            });
    return image.WriteJpg(path);
}

bool Greets(const std::string& path, const Fonts& fonts)
{
    Image image(1024, 1024, 3);
    ForEach(image,
            [](int, int, float u, float v, float* p)
            {
                float r = std::hypot(u - 0.5f, v - 0.5f);
                // r here is not doubled, so the faint violet centre fades from r 0.2 to 0.7,
                // reaching the corners.
                Paint::Set(p, Paint::night * 0.6f + Paint::violet * (0.05f * Paint::Smooth(0.7f, 0.2f, r)));
            });
    Image mask(1024, 1024, 1);
    // The floor shows this picture 20 units wide, seen at a low angle from about 10 units away: the
    // names need large letters to stay readable, and the middle stays free for the broken sphere.
    fonts.light.DrawCentred(mask, "G R E E T I N G S   T O", 512, 96, 34, 3);
    const char* top[] = {"Copper Kestrel", "Velvet Oscillator", "Nine Lanterns Guild", "Paper Comet Society"};
    const char* bottom[] = {"Umbral Teapot", "Saltmarsh Vector", "Moth & Lantern", "Tinfoil Orchard",
                            "Quiet Parabola"};
    // Four top names at 68-pixel spacing fill y 168 to 372. The bottom block starts at 640 and
    // runs to 912, leaving the band between them empty.
    float y = 168;
    for (const char* name : top)
    {
        fonts.serif.DrawCentred(mask, name, 512, y, 54, 1);
        y += 68;
    }
    y = 640;
    for (const char* name : bottom)
    {
        fonts.serif.DrawCentred(mask, name, 512, y, 54, 1);
        y += 68;
    }
    PaintText(image, mask, glm::vec3(1.0f, 0.9f, 0.75f), Paint::ember, 8, 0.7f);
    return image.WriteJpg(path);
}

// Builds a round, soft, RGBA sprite. core and halo weigh a fixed narrow glow and a glow of
// haloWidth, and the colour turns white toward the middle. For pollen, r = 0 gives 0.9 + 0.5 =
// 1.4, which is capped at 1.
bool SoftSprite(const std::string& path, int size, const glm::vec3& colour, float core, float halo,
                float haloWidth)
{
    Image image(size, size, 4);
    ForEach(image,
            [&](int, int, float u, float v, float* p)
            {
                float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
                float a = core * Paint::Glow(r, 0.22f) + halo * Paint::Glow(r, haloWidth);
                // This factor takes alpha to 0 before r = 1, so the sprite's square edges are
                // fully transparent and never show as a border.
                a *= Paint::Smooth(1.0f, 0.85f, r);
                Paint::Set(p, glm::mix(colour, glm::vec3(1.0f), Paint::Glow(r, 0.15f)));
                p[3] = std::min(1.0f, a);
            });
    return image.WritePng(path);
}

// A soft stage: violet haze and out-of-focus lights in the show's blossom and gold.
bool Backdrop(const std::string& path)
{
    Image image(1200, 1000, 3);
    ForEach(image,
            [](int x, int y, float, float v, float* p)
            {
                glm::vec3 c =
                    glm::mix(Paint::indigo * 0.7f, Paint::violet * 0.7f, Paint::Smooth(0.0f, 0.8f, v));
                c = glm::mix(c, Paint::blossom * 0.45f, Paint::Smooth(0.6f, 1.0f, v) * 0.5f);
                float haze = Noise::Fbm(x / 400.0f, y / 300.0f, 3.3f, 5) * 0.5f + 0.5f;
                c += Paint::blossom * (0.08f * haze);
                Paint::Set(p, c);
            });
    // The lights are painted on their own layer, so the blur below softens only them and not the
    // haze.
    Image lights(1200, 1000, 3);
    for (int i = 0; i < 46; ++i)
    {
        // Each property of light i uses its own second argument (1 to 5) under the fixed seed 61,
        // so the values are independent and the same on every run.
        float cx = Noise::Random01(i, 1, 0, 61) * 1200, cy = Noise::Random01(i, 2, 0, 61) * 1000;
        float radius = 18 + 70 * Noise::Random01(i, 3, 0, 61);
        glm::vec3 colour = Noise::Random01(i, 4, 0, 61) < 0.6f ? Paint::blossom : Paint::gold;
        float strength = 0.1f + 0.2f * Noise::Random01(i, 5, 0, 61);
        // Only a box around the disc is visited: the radius plus a 3-pixel margin, clamped to the
        // image.
        for (int y = std::max(0, static_cast<int>(cy - radius - 3));
             y < std::min(1000, static_cast<int>(cy + radius + 3)); ++y)
            for (int x = std::max(0, static_cast<int>(cx - radius - 3));
                 x < std::min(1200, static_cast<int>(cx + radius + 3)); ++x)
            {
                float d = std::hypot(x - cx, y - cy);
                // The disc has a 2.5-pixel soft edge and is brighter toward its rim, 0.75 at the
                // centre and 1 at the edge, like an out-of-focus light.
                float disc = Paint::Smooth(radius, radius - 2.5f, d) * (0.75f + 0.25f * d / radius);
                Paint::Add(lights.At(x, y), colour * (disc * strength));
            }
    }
    lights.Blur(2);
    // Both images are 1200 × 1000 with 3 channels, so their pixel arrays have the same length and
    // add element by element.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] += lights.pixels[i];
    Paint::Vignette(image, 0.45f);
    Paint::Grain(image, 0.01f, 62);
    return image.WriteJpg(path);
}

// Cherry colours laid out for the models' texture coordinates: bark in v 0..0.2 (the bottom of the file),
// stamens 0.2..0.26, petals from 0.26 (petal base, deep pink) to 1 (tip, nearly white).
bool CherryTexture(const std::string& path)
{
    Image image(1024, 1024, 3);
    ForEach(image,
            [](int x, int y, float u, float row, float* p)
            {
                // Rows are counted from the top, so v is flipped to put v = 0 on the bottom row,
                // matching the layout described above.
                float v = 1.0f - row;
                glm::vec3 c;
                if (v < 0.2f)
                {
                    // The larger v scale stretches the noise across u into horizontal bark
                    // streaks.
                    float streak = Noise::Fbm(u * 6.0f, v * 90.0f, 0.0f, 4, 0.5f, 6) * 0.5f + 0.5f;
                    float lenticel =
                        Paint::Smooth(0.6f, 0.75f, Noise::Fbm(u * 3.0f, v * 200.0f, 1.0f, 2, 0.5f, 3));
                    c = glm::mix(glm::vec3(0.16f, 0.08f, 0.07f), glm::vec3(0.33f, 0.18f, 0.14f), streak);
                    c = glm::mix(c, glm::vec3(0.5f, 0.36f, 0.3f), lenticel * 0.6f);
                }
                else if (v < 0.26f)
                {
                    // t runs from 0 to 1 across the 0.06-high stamen band. The colour turns from
                    // deep pink to yellow between t 0.4 and 0.9.
                    float t = (v - 0.2f) / 0.06f;
                    c = glm::mix(glm::vec3(0.55f, 0.08f, 0.22f), glm::vec3(1.0f, 0.85f, 0.35f),
                                 Paint::Smooth(0.4f, 0.9f, t));
                    float dots =
                        Paint::Smooth(0.35f, 0.1f, Noise::Cells(u * 40.0f, t * 4.0f, 71, nullptr, 40));
                    c = glm::mix(c, glm::vec3(1.0f, 0.9f, 0.4f), dots * 0.7f);
                }
                else
                {
                    // t runs from 0 at the petal base to 1 at the tip. For example, v = 0.63 gives
                    // t = 0.5.
                    float t = (v - 0.26f) / 0.74f;
                    c = glm::mix(glm::vec3(0.86f, 0.3f, 0.5f), Paint::blossom, Paint::Smooth(0.0f, 0.45f, t));
                    c = glm::mix(c, glm::vec3(1.0f, 0.94f, 0.95f), Paint::Smooth(0.5f, 1.0f, t));
                    float warp = Noise::Fbm(u * 3.0f, v * 3.0f, 4.0f, 3, 0.5f, 3);
                    // |sin(u × 18 × π)|^24 is near 1 only close to its 18 peaks across u, giving
                    // narrow veins, and the warp bends them.
                    float veins = std::pow(std::fabs(std::sin((u * 18.0f + warp * 0.8f) * pi)), 24.0f);
                    // The veins darken the petal by up to 12 % at the base and 4.8 % at the tip.
                    c *= 1.0f - 0.12f * veins * (1.0f - t * 0.6f);
                    c *= 0.93f + 0.07f * (Noise::Fbm(x / 60.0f, y / 60.0f, 2.0f, 4) * 0.5f + 0.5f);
                }
                Paint::Set(p, c);
            });
    return image.WriteJpg(path);
}

bool Credits(const std::string& path, const Fonts& fonts)
{
    // Everything is drawn into one mask and converted to white-on-transparent at the end.
    Image mask(1024, 512, 1);
    fonts.serif.DrawCentred(mask, "Emberfall", 512, 92, 72, 2);
    fonts.light.DrawCentred(mask, "a real-time production by Halcyon", 512, 140, 30, 1);
    const char* roles[][2] = {{"code", "quill, moth"}, {"pictures & models", "cinder"}, {"music", "vesper"}};
    float y = 240;
    for (const auto& role : roles)
    {
        // The role text is right-aligned to x = 490 by subtracting its measured width. The names
        // start at 534, leaving a 44-pixel gap between the columns.
        float w = fonts.light.Measure(role[0], 34, 1);
        fonts.light.Draw(mask, role[0], 490 - w, y, 34, 1);
        fonts.sans.Draw(mask, role[1], 534, y, 34, 1);
        y += 58;
    }
    fonts.light.DrawCentred(mask, "every picture, model and note is made from code", 512, 450, 26, 1);
    // A 0.45-strength shadow spread 6 pixels keeps the white text readable over any scene.
    return TextWithAlpha(mask, 0.45f, 6).WritePng(path);
}

// The climb's backdrop: a dark shaft lit faintly from far above, with mist and rock at the sides.
bool Underworld(const std::string& path)
{
    // Painted top-down and flipped before writing; the file is listed in ShownFlipped.
    Image image(1920, 1080, 3);
    ForEach(image,
            [](int x, int y, float u, float v, float* p)
            {
                glm::vec3 c = glm::mix(Paint::violet * 0.55f + Paint::ice * 0.08f, Paint::night,
                                       Paint::Smooth(0.0f, 0.8f, v));
                // The light from above is a centred vertical band scaled by the aspect ratio,
                // fading out by v = 0.7.
                c += Paint::ice *
                     (0.2f * Paint::Glow((u - 0.5f) * 1.78f, 0.35f) * Paint::Smooth(0.7f, 0.0f, v));
                float mist = Noise::Fbm(x / 260.0f, y / 700.0f, 6.0f, 5) * 0.5f + 0.5f;
                c += Paint::violet * (0.22f * mist * mist);
                float edge = std::fabs(u - 0.5f) * 2.0f;
                // The noise runs along y only, so the rock wall's inner edge wanders up and down
                // the picture by up to 0.12 of half the width.
                float rock = Noise::Fbm(y / 220.0f, 0.0f, 2.0f, 5, 0.55f, 0, 8) * 0.12f;
                // edge is 0 at the centre line and 1 at the sides. Past about 0.72 to 0.8 (plus
                // the wandering offset), the rock wall replaces the scene.
                float wall = Paint::Smooth(0.72f + rock, 0.8f + rock, edge);
                float rockTexture = Noise::Fbm(x / 40.0f, y / 40.0f, 1.0f, 4) * 0.5f + 0.5f;
                c = glm::mix(c, Paint::night * (0.4f + 0.4f * rockTexture) + Paint::violet * 0.03f, wall);
                c += Paint::ember * (0.06f * Paint::Glow(v - 1.0f, 0.15f));
                Paint::Set(p, c);
            });
    // Ember sparks fill the lower part of the picture (0.4..1) and ice sparks the upper part
    // (0..0.6), before the flip.
    Paint::Sparks(image, 160, 0.6f, 2.0f, Paint::ember, 0.4f, 81, 0.4f, 1.0f);
    Paint::Sparks(image, 220, 0.5f, 1.4f, Paint::ice, 0.25f, 82, 0.0f, 0.6f);
    Paint::Vignette(image, 0.4f);
    Paint::Grain(image, 0.01f, 83);
    image.FlipVertical();
    return image.WriteJpg(path);
}

bool BayFlare(const std::string& path)
{
    Image image(512, 512, 3);
    ForEach(image,
            [](int, int, float u, float v, float* p)
            {
                float dx = u - 0.5f, dy = v - 0.5f, r = std::hypot(dx, dy) * 2.0f;
                float a = std::atan2(dy, dx);
                // A small, very bright white core above 1, with wider ice halos at the lines below
                // it.
                glm::vec3 c = glm::vec3(1.0f) * (Paint::Glow(r, 0.05f) * 1.3f);
                c += Paint::ice * (Paint::Glow(r, 0.25f) * 0.35f + Paint::Glow(r, 0.6f) * 0.08f);
                // A thin horizontal streak: very narrow in y (width 0.008) and long in x (width
                // 0.8).
                c += glm::vec3(0.6f, 0.75f, 1.0f) *
                     (Paint::Glow(dy * 2.0f, 0.008f) * Paint::Glow(dx * 2.0f, 0.8f) * 0.9f);
                // |cos(6a)|^80 is near 1 only at 12 angles per turn, giving 12 thin rays that fade
                // with Glow(r, 0.5).
                c += Paint::ice *
                     (std::pow(std::fabs(std::cos(a * 6.0f)), 80.0f) * Paint::Glow(r, 0.5f) * 0.35f);
                c += Paint::violet * (Paint::Glow(r - 0.55f, 0.015f) * 0.3f);
                // The flare fades to zero before r = 1, so the square's edges are black.
                c *= Paint::Smooth(1.0f, 0.85f, r);
                Paint::Set(p, c);
            });
    return image.WritePng(path);
}

bool DirtOverlay(const std::string& path)
{
    Image image(1280, 720, 3);
    // 420 faint, large soft dots at strength 0.08, covering the whole frame, form the dust layer.
    Paint::Sparks(image, 420, 2.0f, 22.0f, glm::vec3(1.0f, 0.95f, 0.85f), 0.08f, 91);
    for (int i = 0; i < 36; ++i)
    {
        float cx = Noise::Random01(i, 1, 0, 92) * 1280, cy = Noise::Random01(i, 2, 0, 92) * 720;
        float radius = 20 + 60 * Noise::Random01(i, 3, 0, 92);
        for (int y = std::max(0, static_cast<int>(cy - radius - 4));
             y < std::min(720, static_cast<int>(cy + radius + 4)); ++y)
            for (int x = std::max(0, static_cast<int>(cx - radius - 4));
                 x < std::min(1280, static_cast<int>(cx + radius + 4)); ++x)
            {
                float d = std::hypot(x - cx, y - cy);
                // Each of the 36 marks is a faint filled disc (0.03) with a slightly brighter rim
                // (0.04) centred at d = radius, like a water stain.
                float disc =
                    Paint::Smooth(radius, radius - 3.0f, d) * 0.03f + Paint::Glow(d - radius, 1.5f) * 0.04f;
                Paint::Add(image.At(x, y), glm::vec3(0.9f, 0.95f, 1.0f) * disc);
            }
    }
    ForEach(image,
            [](int x, int y, float, float, float* p)
            {
                // The noise is sampled 260 wide and 60 tall, so the smudges are stretched
                // horizontally. Smooth starting at 0.1 leaves most of the frame untouched.
                float smudge = Paint::Smooth(0.1f, 0.7f, Noise::Fbm(x / 260.0f, y / 60.0f, 3.0f, 5));
                Paint::Add(p, glm::vec3(0.07f, 0.065f, 0.06f) * smudge);
            });
    image.Blur(1);
    return image.WritePng(path);
}

// Writes two logo files from separate masks: the bold word with an underline, and the spaced
// subtitle.
bool EndLogos(const std::string& path1, const std::string& path2, const Fonts& fonts)
{
    Image mask(1024, 256, 1);
    fonts.serif.DrawCentred(mask, "HALCYON", 512, 150, 130, 22);
    ForEach(mask,
            [](int, int, float u, float v, float* p) {
                // The underline sits at v = 0.67, about row 171 of 256, under the lettering's
                // baseline at 150. Its ends fade between |u - 0.5| = 0.3 and 0.45.
                p[0] = std::max(p[0], Paint::Glow(v - 0.67f, 0.004f) *
                                          Paint::Smooth(0.45f, 0.3f, std::fabs(u - 0.5f)));
            });
    Image second(1024, 256, 1);
    fonts.sans.DrawCentred(second, "e m b e r f a l l", 512, 226, 46, 4);
    // With &&, the second logo is not written if the first write fails.
    return TextWithAlpha(mask, 0.5f, 8).WritePng(path1) && TextWithAlpha(second, 0.5f, 6).WritePng(path2);
}

// Brushed brass and steel, brushed in circles around the centre, where the cogs' hubs sit.
bool Gears(const std::string& path)
{
    Image image(1024, 1024, 3);
    ForEach(image,
            [](int x, int y, float u, float v, float* p)
            {
                float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
                float a = (std::atan2(v - 0.5f, u - 0.5f) / (2 * pi) + 0.5f);
                // r is scaled far more than the angle, so the noise streaks run around the centre
                // as circles. The angle spans 0..8, and 8 is passed to Fbm with it.
                float brushed = Noise::Fbm(a * 8.0f, r * 260.0f, 0.0f, 3, 0.5f, 8) * 0.5f + 0.5f;
                float patch = Noise::Fbm(x / 220.0f, y / 220.0f, 5.0f, 4) * 0.5f + 0.5f;
                glm::vec3 brass(0.78f, 0.58f, 0.3f), steel(0.58f, 0.6f, 0.64f);
                glm::vec3 c = glm::mix(brass, steel, 0.15f + 0.35f * Paint::Smooth(0.3f, 0.8f, patch)) *
                              (0.78f + 0.3f * brushed);
                float grime = Noise::Fbm(x / 70.0f, y / 70.0f, 8.0f, 4) * 0.5f + 0.5f;
                c *= 1.0f - 0.18f * Paint::Smooth(0.45f, 0.9f, grime);
                // Glow(sin(40r)) peaks where the sine is zero, every π/40 ≈ 0.079 in r, so about
                // 12 faint gold rings lie inside r = 1.
                c += Paint::gold * (0.08f * Paint::Glow(std::sin(r * 40.0f), 0.08f));
                Paint::Set(p, c);
            });
    Paint::Grain(image, 0.015f, 101);
    return image.WriteJpg(path);
}
} // namespace

// Must match the helpers that call FlipVertical before writing: IntroSphereMap, OpeningBackground
// and Underworld. Its names are the file names Generate uses for them.
const std::vector<std::string>& Pictures::ShownFlipped()
{
    static const std::vector<std::string> names = {"introSphereMap.jpg", "opBg.jpg", "underworld.jpg"};
    return names;
}

// The overlay's glyph atlas: the printable ASCII characters 32 to 126 of a monospaced face, white coverage
// in the first channel, in a grid of 16 by 6 cells read row by row, so the program needs no metrics beyond
// the picture's size. The last cell (127) is solid, for the overlay's backing panel. Cells are drawn large
// enough for a 4K screen; smaller screens read them through mipmaps.
bool OverlayFont(const std::string& path)
{
    // Unlike the shared Fonts, this face is loaded here, and its failure fails only this picture.
    Font mono;
    if (!mono.Load(FontPath("DejaVuSansMono.ttf")))
        return false;
    // The atlas is 16 × 32 = 512 pixels wide and 6 × 60 = 360 high. It holds 96 cells, one more
    // than the 95 characters.
    constexpr int columns = 16, rows = 6, cellWidth = 32, cellHeight = 60;
    constexpr float pixelHeight = 48.0f;
    Image atlas(columns * cellWidth, rows * cellHeight, 1);
    // The baseline is set so the span from ascent to descent, as returned by Font, is centred in
    // each 60-pixel cell, and it is the same for every cell.
    const float baseline = (cellHeight + mono.Ascent(pixelHeight) + mono.Descent(pixelHeight)) / 2.0f;
    for (int code = 32; code < 127; ++code)
    {
        // A character's cell is its code minus 32. For example, 'A' (65) gives cell 33: column 1,
        // row 2, whose top-left is at (32, 120).
        const int cell = code - 32;
        const std::string text(1, static_cast<char>(code));
        // Each glyph is centred in its 32-pixel cell by its own measured width.
        const float x = (cell % columns) * cellWidth + (cellWidth - mono.Measure(text, pixelHeight)) / 2.0f;
        mono.Draw(atlas, text, x, (cell / columns) * cellHeight + baseline, pixelHeight);
    }
    // The loop fills cell 95, at column 15 and row 5, which no character uses.
    for (int y = 0; y < cellHeight; ++y)
        for (int x = 0; x < cellWidth; ++x)
            atlas.At((columns - 1) * cellWidth + x, (rows - 1) * cellHeight + y)[0] = 1.0f;
    return atlas.WritePng(path);
}

std::vector<std::string> Pictures::Generate(const std::string& dataDir)
{
    // Names of pictures that failed to load their fonts or to write. An empty list means all
    // succeeded.
    std::vector<std::string> failed;
    Fonts fonts;
    // The font failure is recorded, but every helper still runs, including those that draw text.
    if (!fonts.Load())
        failed.push_back("the DejaVu fonts");
    // Each helper runs to completion before run records its result, so an earlier failure never
    // skips a later picture.
    auto run = [&](const std::string& name, bool ok)
    {
        if (!ok)
            failed.push_back(name);
    };
    // Every output goes straight into dataDir, joined with a single "/".
    const std::string d = dataDir + "/";
    run("loading.jpg", Loading(d + "loading.jpg", fonts));
    run("launcherBanner.bmp", LauncherBanner(d + "launcherBanner.bmp", fonts));
    run("introCircle.png", IntroCircle(d + "introCircle.png"));
    run("introSphereMap.jpg", IntroSphereMap(d + "introSphereMap.jpg"));
    run("text1.png", TitleText(d + "text1.png", 1024, 1024,
                               [&](Image& m)
                               {
                                   // The Tube scene shows only the middle 70 % of this picture's
                                   // width, so the lettering keeps inside it.
                                   fonts.light.DrawCentred(m, "follow", 512, 455, 72, 6);
                                   // Both lines are centred on x = 512, and the 110-pixel gap
                                   // between their baselines keeps the larger second line clear of
                                   // the first.
                                   fonts.serifBold.DrawCentred(m, "THE PULSE", 512, 565, 100, 6);
                               }));
    // The intro's title plane fills the screen; the sphere, the ring and the logo take its middle for most
    // of the scene, so the lettering stands in the upper left corner, clear of them.
    run("text2.png", TitleText(d + "text2.png", 1024, 640,
                               [&](Image& m)
                               {
                                   // Both lines are left-aligned near x = 10 with their own Draw
                                   // calls, instead of DrawCentred, to stay in the corner.
                                   fonts.sans.Draw(m, "halcyon presents", 12, 44, 28, 3);
                                   fonts.serifBold.Draw(m, "EMBERFALL", 10, 92, 46, 1);
                               }));
    run("w.jpg", Bar(d + "w.jpg"));
    // One entry covers both ring maps, since RingMaps reports them together.
    run("ringDiffuse.jpg / ringNormal.jpg", RingMaps(d + "ringDiffuse.jpg", d + "ringNormal.jpg"));
    run("opBg.jpg", OpeningBackground(d + "opBg.jpg"));
    run("opFloor.jpg", OpeningFloor(d + "opFloor.jpg"));
    run("spill.jpg", Spill(d + "spill.jpg"));
    run("greets.jpg", Greets(d + "greets.jpg", fonts));
    // The same SoftSprite makes both pollen.png (128 pixels, warm) and particle.png (256 pixels,
    // cool), with different strengths and halo widths.
    run("pollen.png", SoftSprite(d + "pollen.png", 128, glm::vec3(1.0f, 0.93f, 0.8f), 0.9f, 0.5f, 0.5f));
    run("g1.jpg", Backdrop(d + "g1.jpg"));
    run("cherryTexture.jpg", CherryTexture(d + "cherryTexture.jpg"));
    run("credits.png", Credits(d + "credits.png", fonts));
    run("underworld.jpg", Underworld(d + "underworld.jpg"));
    run("bayFlare.png", BayFlare(d + "bayFlare.png"));
    run("particle.png", SoftSprite(d + "particle.png", 256, glm::vec3(0.85f, 0.9f, 1.0f), 1.0f, 0.45f, 0.6f));
    run("dirtOverlay.png", DirtOverlay(d + "dirtOverlay.png"));
    run("endLogo.png / endLogo2.png", EndLogos(d + "endLogo.png", d + "endLogo2.png", fonts));
    run("gears.jpg", Gears(d + "gears.jpg"));
    // Runs last and needs no shared fonts, so it is attempted even when those failed to load.
    run("overlayFont.png", OverlayFont(d + "overlayFont.png"));
    return failed;
}

} // namespace QuillonGL::AssetGen
