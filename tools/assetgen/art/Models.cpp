#include "art/Models.h"

#include "art/Mesh.h"
#include "art/Sdf.h"
#include "art/Shapes.h"
#include "art/SurfaceNets.h"
#include "common/DistanceField.h"
#include "common/Font.h"
#include "common/Noise.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace QuillonGL::AssetGen
{

namespace
{
constexpr float pi = 3.14159265f;

glm::vec2 SphericalUv(const glm::vec3& p)
{
    glm::vec3 d = glm::normalize(p);
    return glm::vec2(std::atan2(d.x, d.z) / (2 * pi) + 0.5f,
                     std::asin(std::clamp(d.y, -1.0f, 1.0f)) / pi + 0.5f);
}

// Makes a closed mesh wind outward (positive enclosed volume).
void OrientOutward(Mesh& mesh)
{
    double volume = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    {
        const glm::vec3 &a = mesh.positions[mesh.indices[i]], &b = mesh.positions[mesh.indices[i + 1]],
                        &c = mesh.positions[mesh.indices[i + 2]];
        volume += glm::dot(a, glm::cross(b, c));
    }
    if (volume < 0)
        mesh.FlipWinding();
}

// ---- The black sphere, its broken shell and the five fragments ----

// A thick spherical shell; the break runs along a wavy line around the upper cap.
float ShellWall(const glm::vec3& p)
{
    return std::fabs(glm::length(p) - 0.93f) - 0.07f;
}
float BreakLine(const glm::vec3& p)
{
    return 0.42f + 0.09f * Noise::Gradient(p.x * 3.0f, p.z * 3.0f, 1.5f, 0, 17);
}

// Fragment k flies off along (sin k, 0, cos k); it owns the part of the cap nearest that direction.
float Wedge(const glm::vec3& p, int k)
{
    glm::vec2 site(std::sin(static_cast<float>(k)), std::cos(static_cast<float>(k)));
    float d = -1e9f;
    for (int j = 0; j < 5; ++j)
        if (j != k)
        {
            glm::vec2 other(std::sin(static_cast<float>(j)), std::cos(static_cast<float>(j)));
            glm::vec2 n = glm::normalize(other - site);
            d = std::max(d, glm::dot(glm::vec2(p.x, p.z), n));
        }
    // Jagged, slightly open cracks between neighbours.
    return d + 0.012f + 0.025f * Noise::Gradient(p.x * 7.0f, p.y * 7.0f, p.z * 7.0f, 0, 23);
}

Mesh Shell()
{
    return SurfaceNets::Build([](const glm::vec3& p) { return std::max(ShellWall(p), p.y - BreakLine(p)); },
                              glm::vec3(-1.05f), glm::vec3(1.05f), 0.04f,
                              [](const glm::vec3& p, const glm::vec3&) { return SphericalUv(p); });
}

Mesh Fragment(int k)
{
    return SurfaceNets::Build(
        [k](const glm::vec3& p)
        { return std::max(std::max(ShellWall(p), BreakLine(p) + 0.015f - p.y), Wedge(p, k)); },
        glm::vec3(-1.05f, 0.2f, -1.05f), glm::vec3(1.05f), 0.026f,
        [](const glm::vec3& p, const glm::vec3&) { return SphericalUv(p); });
}

// ---- Rings: a rounded band revolved around +Y, radius 3, with studs and grooves ----

struct RingStyle
{
    float radius = 3.0f, halfWidth = 0.14f, halfHeight = 0.32f;
    int studs = 24;           // raised studs around the outer face
    int notches = 0;          // crenellations along the top and bottom rims
    bool plain = false;       // a bare band: no studs, grooves or crenellations
    bool facesViewer = false; // axis along z instead of y
};

Mesh Ring(const RingStyle& style)
{
    auto surface = [style](float u, float v)
    {
        // Both directions close on themselves. At exactly one turn the section's square roots would turn
        // sin's rounding error into a visible crack, so a full turn is taken as none.
        u -= std::floor(u);
        v -= std::floor(v);
        float theta = u * 2 * pi, phi = v * 2 * pi;
        float c = std::cos(phi), s = std::sin(phi);
        // A rounded rectangle (superellipse) section.
        float rc = (c < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(c), 0.5f);
        float ys = (s < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(s), 0.5f);
        float a = style.halfWidth, b = style.halfHeight;
        float r = style.radius + a * rc, y = b * ys;
        if (!style.plain)
        {
            float outer = std::max(0.0f, c);
            float cell = theta * style.studs / (2 * pi);
            float d = (cell - std::floor(cell) - 0.5f) * (2 * pi * style.radius / style.studs);
            r += outer * 0.07f * std::exp(-(d * d + y * y) / 0.006f);
            r -=
                outer * 0.025f *
                (std::exp(-(y - 0.2f) * (y - 0.2f) / 0.0008f) + std::exp(-(y + 0.2f) * (y + 0.2f) / 0.0008f));
            if (style.notches > 0)
            {
                float teeth = std::cos(theta * style.notches) > 0.3f ? 1.0f : 0.0f;
                y += (y > 0 ? 1.0f : -1.0f) * 0.06f * teeth * std::pow(std::fabs(s), 8.0f);
            }
        }
        if (style.facesViewer)
            return glm::vec3(r * std::sin(theta), r * std::cos(theta), y);
        return glm::vec3(r * std::sin(theta), y, r * std::cos(theta));
    };
    int around = style.plain ? 96 : 192;
    Mesh mesh =
        Shapes::Grid(surface, around, style.plain ? 8 : 36, true, glm::vec2(0.0f), glm::vec2(6.0f, 1.0f));
    OrientOutward(mesh);
    return mesh;
}

// ---- The tunnel: a long ribbed pipe along +Y, open at both ends, seen from inside ----

Mesh Tunnel()
{
    const float length = 160.0f, radius = 7.0f;
    auto surface = [&](float u, float v)
    {
        float theta = u * 2 * pi, y = v * length;
        float rib = std::fmod(y, 4.0f) / 4.0f;
        float r = radius - 0.6f * std::exp(-std::pow((rib - 0.5f) / 0.12f, 2.0f));
        float strut = std::cos(theta * 8.0f);
        r -= 0.25f * std::pow(std::max(0.0f, strut), 24.0f);
        return glm::vec3(r * std::cos(theta), y, -r * std::sin(theta));
    };
    // Fine enough along the pipe to round every rib and around it to keep the struts from faceting: the
    // camera flies through it.
    Mesh mesh = Shapes::Grid(surface, 96, 480, true, glm::vec2(0.0f), glm::vec2(2.0f, 16.0f));
    // Normals face the axis, where the camera is.
    if (glm::dot(mesh.normals[0], mesh.positions[0] - glm::vec3(0, mesh.positions[0].y, 0)) > 0)
        mesh.FlipWinding();
    return mesh;
}

// ---- Extruded text ----

// Letters extruded to the given depth, centred at (0, centreY), about `height` tall (cap height).
// The mesher cannot resolve a slab only a cell or two thick, so thin letters are meshed at a depth it
// can resolve and then pressed flat, their normals following.
Mesh ExtrudedText(const Font& font, const std::string& text, float height, float centreY, float depth,
                  float cellsPerHeight)
{
    const float meshDepth = std::max(depth, 4.0f * height / cellsPerHeight);
    const float fontPixels = 120.0f;
    float width = font.Measure(text, fontPixels, 2) + 40;
    Image mask(static_cast<int>(width), static_cast<int>(fontPixels * 1.4f), 1);
    float baseline = fontPixels * 1.05f;
    font.Draw(mask, text, 20, baseline, fontPixels, 2);
    Image field = DistanceField::FromCoverage(mask);
    float capPixels = font.Ascent(fontPixels) * 0.75f;
    float unitsPerPixel = height / capPixels;
    glm::vec2 origin(width * 0.5f, baseline - capPixels * 0.5f);
    auto flat = [&](float x, float y)
    {
        float px = x / unitsPerPixel + origin.x, py = origin.y - (y - centreY) / unitsPerPixel;
        float d = 0;
        field.Sample(px / field.width, py / field.height, &d);
        float outside = std::max({-px, px - field.width, -py, py - field.height, 0.0f});
        return (d + outside) * unitsPerPixel;
    };
    float halfWidth = width * 0.5f * unitsPerPixel;
    float halfHeight = field.height * 0.5f * unitsPerPixel;
    glm::vec3 lo(-halfWidth, centreY - halfHeight - 0.2f, -meshDepth),
        hi(halfWidth, centreY + halfHeight + 0.2f, meshDepth);
    Mesh mesh = SurfaceNets::Build(
        [&](const glm::vec3& p) { return Sdf::Extrude(flat(p.x, p.y), p.z, meshDepth * 0.5f, 0.03f); }, lo,
        hi, height / cellsPerHeight,
        [&](const glm::vec3& p, const glm::vec3&)
        { return glm::vec2((p.x + halfWidth) / (2 * halfWidth), (p.y - lo.y) / (hi.y - lo.y)); });
    const float squash = depth / meshDepth;
    for (glm::vec3& p : mesh.positions)
        p.z *= squash;
    for (glm::vec3& n : mesh.normals)
        n = glm::normalize(glm::vec3(n.x, n.y, n.z / squash));
    return mesh;
}

// ---- The title plane: a fine grid of points, each with its texture coordinate ----

Mesh TitlePlane()
{
    Mesh mesh;
    mesh.pointsOnly = true;
    // The intro stretches the plane to 32 x 20, so these counts space the points evenly; dense enough that
    // lettering a fifth of the screen wide still reads as letters.
    const int columns = 384, rows = 240;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
        {
            float u = (i + 0.5f) / columns, v = (j + 0.5f) / rows;
            mesh.AddVertex(glm::vec3(u - 0.5f, v - 0.5f, 0.0f), glm::vec3(0, 0, 1), glm::vec2(u, v));
        }
    return mesh;
}

// ---- Dancers ----

struct Pose
{
    glm::vec3 toeA, ankleA, kneeA, hipA;
    glm::vec3 toeB, ankleB, kneeB, hipB;
    glm::vec3 shoulderA, elbowA, wristA;
    glm::vec3 shoulderB, elbowB, wristB;
    glm::vec3 head;
};

// An arabesque en pointe, arms rounded above the head: the glass dancer.
Pose Arabesque()
{
    Pose p;
    p.toeA = {0.0f, 0.0f, 0.02f};
    p.ankleA = {0.0f, 0.13f, 0.0f};
    p.kneeA = {0.03f, 0.62f, 0.03f};
    p.hipA = {0.08f, 1.1f, 0.0f};
    p.hipB = {-0.08f, 1.1f, 0.0f};
    p.kneeB = {-0.1f, 1.18f, -0.46f};
    p.ankleB = {-0.11f, 1.3f, -0.92f};
    p.toeB = {-0.11f, 1.34f, -1.08f};
    p.shoulderA = {0.17f, 1.6f, 0.0f};
    p.elbowA = {0.33f, 1.86f, 0.06f};
    p.wristA = {0.12f, 2.12f, 0.08f};
    p.shoulderB = {-0.17f, 1.6f, 0.0f};
    p.elbowB = {-0.33f, 1.86f, 0.06f};
    p.wristB = {-0.12f, 2.12f, 0.08f};
    p.head = {0.0f, 1.86f, 0.03f};
    return p;
}

// A passé: one foot drawn up to the other knee, arms open to the side: the cherry dancer.
Pose Passe()
{
    Pose p;
    p.toeA = {0.0f, 0.0f, 0.03f};
    p.ankleA = {0.0f, 0.13f, 0.0f};
    p.kneeA = {0.02f, 0.62f, 0.02f};
    p.hipA = {0.08f, 1.1f, 0.0f};
    p.hipB = {-0.08f, 1.1f, 0.0f};
    p.kneeB = {-0.45f, 0.9f, 0.12f};
    p.ankleB = {-0.06f, 0.66f, 0.06f};
    p.toeB = {0.0f, 0.6f, 0.04f};
    p.shoulderA = {0.17f, 1.6f, 0.0f};
    p.elbowA = {0.45f, 1.55f, 0.1f};
    p.wristA = {0.72f, 1.6f, 0.14f};
    p.shoulderB = {-0.17f, 1.6f, 0.0f};
    p.elbowB = {-0.42f, 1.72f, 0.08f};
    p.wristB = {-0.62f, 1.9f, 0.1f};
    p.head = {0.0f, 1.86f, 0.05f};
    return p;
}

float Tutu(const glm::vec3& p, float radius)
{
    glm::vec3 q = p - glm::vec3(0.0f, 1.06f, 0.0f);
    float r = std::hypot(q.x, q.z), a = std::atan2(q.z, q.x);
    float edge = radius + 0.03f * std::sin(a * 14.0f);
    float droop = -0.12f * (r / radius) * (r / radius);
    float disc = std::max(r - edge, std::fabs(q.y - droop) - 0.035f * (1.0f - 0.5f * r / radius));
    return disc * 0.8f;
}

float Dancer(const glm::vec3& p, const Pose& pose, bool withTutu)
{
    const float k = 0.05f;
    float d = Sdf::Ellipsoid(p, {0.0f, 1.12f, 0.0f}, {0.15f, 0.12f, 0.1f});
    d = Sdf::SmoothUnion(d, Sdf::Limb(p, {0.0f, 1.15f, 0.0f}, {0.0f, 1.52f, 0.0f}, 0.095f, 0.13f), k);
    d = Sdf::SmoothUnion(d, Sdf::Ellipsoid(p, {0.0f, 1.5f, 0.02f}, {0.15f, 0.12f, 0.1f}), k);
    d = Sdf::SmoothUnion(
        d, Sdf::Limb(p, {0.0f, 1.6f, 0.0f}, pose.head - glm::vec3(0, 0.08f, 0), 0.045f, 0.04f), k);
    d = Sdf::SmoothUnion(d, Sdf::Ellipsoid(p, pose.head, {0.085f, 0.11f, 0.095f}), 0.03f);
    d = Sdf::SmoothUnion(d, Sdf::Sphere(p, pose.head + glm::vec3(0, 0.07f, -0.08f), 0.05f), 0.02f);
    auto leg = [&](glm::vec3 hip, glm::vec3 knee, glm::vec3 ankle, glm::vec3 toe)
    {
        float l = Sdf::Limb(p, hip, knee, 0.08f, 0.05f);
        l = Sdf::SmoothUnion(l, Sdf::Limb(p, knee, ankle, 0.05f, 0.028f), 0.03f);
        return Sdf::SmoothUnion(l, Sdf::Limb(p, ankle, toe, 0.028f, 0.018f), 0.02f);
    };
    auto arm = [&](glm::vec3 shoulder, glm::vec3 elbow, glm::vec3 wrist)
    {
        float a = Sdf::Limb(p, shoulder, elbow, 0.042f, 0.03f);
        a = Sdf::SmoothUnion(a, Sdf::Limb(p, elbow, wrist, 0.03f, 0.022f), 0.02f);
        glm::vec3 hand = wrist + glm::normalize(wrist - elbow) * 0.06f;
        return Sdf::SmoothUnion(a, Sdf::Limb(p, wrist, hand, 0.022f, 0.012f), 0.015f);
    };
    d = Sdf::SmoothUnion(d, leg(pose.hipA, pose.kneeA, pose.ankleA, pose.toeA), k);
    d = Sdf::SmoothUnion(d, leg(pose.hipB, pose.kneeB, pose.ankleB, pose.toeB), k);
    d = Sdf::SmoothUnion(d, arm(pose.shoulderA, pose.elbowA, pose.wristA), 0.04f);
    d = Sdf::SmoothUnion(d, arm(pose.shoulderB, pose.elbowB, pose.wristB), 0.04f);
    if (withTutu)
        d = Sdf::SmoothUnion(d, Tutu(p, 0.42f), 0.04f);
    return d;
}

glm::vec2 FigureUv(const glm::vec3& p)
{
    // Around the body and up it; v stays within the petal colours of the cherry picture.
    return glm::vec2(std::atan2(p.x, p.z) / (2 * pi) + 0.5f,
                     0.3f + 0.68f * std::clamp(p.y / 2.2f, 0.0f, 1.0f));
}

Mesh DancerMesh(const Pose& pose, bool withTutu, float cell)
{
    Mesh mesh = SurfaceNets::Build([&](const glm::vec3& p) { return Dancer(p, pose, withTutu); },
                                   glm::vec3(-0.85f, -0.08f, -1.25f), glm::vec3(0.9f, 2.3f, 0.55f), cell,
                                   [](const glm::vec3& p, const glm::vec3&) { return FigureUv(p); });
    return mesh;
}

// ---- Blossoms and branches ----

// One five-petal blossom facing +Y at the origin, about `size` across; petal colours from the cherry picture.
Mesh Blossom(float size, uint32_t seed)
{
    Mesh blossom;
    auto petal = [&](float s, float t)
    {
        float x = (s - 0.5f);
        float width = 0.8f * std::sin(pi * std::pow(t, 0.6f)) * (1.0f - 0.2f * t);
        float notch = 0.12f * std::exp(-x * x / 0.01f) * t;
        float along = t * (1.0f - notch);
        float cup = 0.25f * x * x * 4.0f * t + 0.12f * t * t;
        return glm::vec3(x * width, cup, along) * (size * 0.5f);
    };
    Mesh front = Shapes::Grid(petal, 5, 6, false, glm::vec2(0.0f, 0.26f), glm::vec2(1.0f, 0.98f));
    // Petals are thin sheets: a second, reversed copy gives the back side its own normals.
    Mesh back = front;
    back.FlipWinding();
    for (size_t i = 0; i < back.positions.size(); ++i)
        back.positions[i] += back.normals[i] * (0.004f * size);
    Mesh sheet = front;
    sheet.Append(back);
    for (int k = 0; k < 5; ++k)
    {
        float angle = k * 2 * pi / 5 + Noise::Random01(seed, k) * 0.15f;
        glm::mat4 m = glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 1, 0));
        m = glm::rotate(m, -0.08f - 0.1f * Noise::Random01(seed, k, 1), glm::vec3(1, 0, 0));
        blossom.Append(sheet, m);
    }
    Mesh centre = Shapes::UvSphere(size * 0.09f, 10, 6);
    for (glm::vec2& uv : centre.uvs)
        uv = glm::vec2(uv.x, 0.2f + 0.06f * uv.y);
    blossom.Append(centre, glm::translate(glm::mat4(1.0f), glm::vec3(0, size * 0.04f, 0)));
    return blossom;
}

// Orients +Y of a blossom along the given direction at a position.
glm::mat4 Facing(const glm::vec3& position, const glm::vec3& direction, float spin)
{
    glm::vec3 y = glm::normalize(direction);
    glm::vec3 helper = std::fabs(y.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 x = glm::normalize(glm::cross(helper, y));
    glm::vec3 z = glm::cross(x, y);
    glm::mat4 m(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4(position, 1));
    return glm::rotate(m, spin, glm::vec3(0, 1, 0));
}

// A cherry branch about 10 units long along +X with side twigs and blossoms.
Mesh Branch()
{
    Mesh branch;
    auto bent = [](glm::vec3 from, glm::vec3 to, float bend, uint32_t seed)
    {
        std::vector<glm::vec3> path;
        for (int i = 0; i <= 24; ++i)
        {
            float t = i / 24.0f;
            glm::vec3 p = glm::mix(from, to, t);
            p.y += bend * std::sin(t * pi);
            p.z += 0.3f * Noise::Gradient(t * 3.0f, 0.5f, 0.0f, 0, seed);
            path.push_back(p);
        }
        return path;
    };
    const glm::vec2 bark0(0.0f, 0.02f), bark1(1.0f, 0.18f);
    std::vector<glm::vec3> main = bent({0, 0, 0}, {10, 0, 0}, 0.6f, 1);
    branch.Append(Shapes::Tube(
        main, [](float t, float) { return 0.22f * (1.0f - 0.75f * t); }, 10, true, bark0, bark1));
    struct Twig
    {
        float at;
        glm::vec3 direction;
        float length;
    };
    const Twig twigs[] = {{0.3f, {0.6f, 0.7f, 0.3f}, 3.0f},
                          {0.45f, {0.5f, -0.5f, -0.6f}, 2.4f},
                          {0.62f, {0.6f, 0.6f, -0.5f}, 2.6f},
                          {0.75f, {0.7f, -0.3f, 0.6f}, 2.0f},
                          {0.88f, {0.8f, 0.5f, 0.2f}, 1.5f}};
    std::vector<std::pair<glm::vec3, glm::vec3>> buds; // position and facing
    uint32_t seed = 2;
    for (const Twig& twig : twigs)
    {
        glm::vec3 from = main[static_cast<size_t>(twig.at * 24)];
        glm::vec3 to = from + glm::normalize(twig.direction) * twig.length;
        std::vector<glm::vec3> path = bent(from, to, 0.25f, seed++);
        float base = 0.22f * (1.0f - 0.75f * twig.at) * 0.55f;
        branch.Append(Shapes::Tube(
            path, [base](float t, float) { return base * (1.0f - 0.7f * t); }, 8, true, bark0, bark1));
        buds.push_back({path.back(), glm::normalize(path.back() - path[path.size() - 4])});
        glm::vec3 side = path[14];
        buds.push_back(
            {side, glm::normalize(glm::cross(twig.direction, glm::vec3(0, 0, 1)) + glm::vec3(0, 0.5f, 0))});
    }
    buds.push_back({main.back(), glm::vec3(1, 0.3f, 0)});
    buds.push_back({main[16] + glm::vec3(0, 0.1f, 0), glm::vec3(0.2f, 1, 0.3f)});
    buds.push_back({main[20] + glm::vec3(0, 0.1f, 0), glm::vec3(-0.2f, 0.6f, -0.8f)});
    uint32_t index = 0;
    for (const auto& [position, facing] : buds)
    {
        float size = 0.9f + 0.35f * Noise::Random01(index, 9);
        branch.Append(Blossom(size, 100 + index),
                      Facing(position, facing, Noise::Random01(index, 10) * 6.0f));
        ++index;
    }
    return branch;
}

// ---- Cogs ----

// The cog sits on the +Y axis at height 1 with its faces across Y: the scene turns it about +Y and
// spreads copies over a sphere by rotating about axes through the origin, so every cog faces outward,
// with a thin axle back toward the centre.
constexpr float cogHeight = 1.0f, cogRadius = 0.32f;

float CogProfile(float x, float z)
{
    const int teeth = 18;
    float r = std::hypot(x, z), a = std::atan2(z, x);
    float tooth = std::clamp(std::cos(a * teeth) * 2.2f + 0.4f, -1.0f, 1.0f) * 0.5f + 0.5f;
    float outer = cogRadius - 0.045f + 0.045f * tooth;
    float d = (r - outer) * 0.8f;
    // Six round windows in the web.
    float windows = 1e9f;
    for (int i = 0; i < 6; ++i)
    {
        float wa = i * pi / 3.0f;
        windows = std::min(windows, std::hypot(x - 0.17f * std::cos(wa), z - 0.17f * std::sin(wa)) - 0.055f);
    }
    return std::max(d, -windows);
}

float Cog(const glm::vec3& p)
{
    glm::vec3 q = p - glm::vec3(0, cogHeight, 0);
    float body = Sdf::Extrude(CogProfile(q.x, q.z), q.y, 0.045f, 0.012f);
    float rim = Sdf::Extrude(std::fabs(std::hypot(q.x, q.z) - 0.25f) - 0.02f, q.y, 0.06f, 0.01f);
    float hub = Sdf::CylinderY(q, 0.085f, -0.09f, 0.09f) - 0.0f;
    float axle = Sdf::Limb(p, glm::vec3(0, 0.2f, 0), glm::vec3(0, cogHeight, 0), 0.02f, 0.03f);
    float d = std::min(body, rim);
    d = Sdf::SmoothUnion(d, hub, 0.02f);
    return Sdf::SmoothUnion(d, axle, 0.03f);
}

Mesh CogMesh(float cell)
{
    return SurfaceNets::Build(
        Cog, glm::vec3(-0.36f, 0.15f, -0.36f), glm::vec3(0.36f, cogHeight + 0.13f, 0.36f), cell,
        [](const glm::vec3& p, const glm::vec3&)
        { return glm::vec2(p.x / (2 * cogRadius) + 0.5f, p.z / (2 * cogRadius) + 0.5f); });
}

// The blossom that sits on a cog's hub, facing outward along +Y.
Mesh CogFlower()
{
    Mesh flower;
    flower.Append(Blossom(0.42f, 7), glm::translate(glm::mat4(1.0f), glm::vec3(0, cogHeight + 0.085f, 0)));
    return flower;
}

// ---- Sleeves: two pipe pieces that fit into each other ----

Mesh Sleeve(float inner, float outer, float halfLength, int slots)
{
    // A closed section (r, y) revolved around Y: a rectangle with rounded corners.
    auto surface = [=](float u, float v)
    {
        float theta = u * 2 * pi, phi = v * 2 * pi;
        float c = std::cos(phi), s = std::sin(phi);
        float rc = (c < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(c), 0.4f);
        float ys = (s < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(s), 0.4f);
        float r = (inner + outer) * 0.5f + (outer - inner) * 0.5f * rc;
        if (slots > 0 && c > 0)
            r -= 0.03f * std::pow(std::max(0.0f, std::cos(theta * slots)), 16.0f) * c;
        return glm::vec3(r * std::sin(theta), halfLength * ys, r * std::cos(theta));
    };
    Mesh mesh = Shapes::Grid(surface, 48, 24, true, glm::vec2(0.0f), glm::vec2(2.0f, 1.0f));
    OrientOutward(mesh);
    return mesh;
}
} // namespace

std::vector<std::string> Models::Generate(const std::string& dataDir)
{
    std::vector<std::string> failed;
    const std::string d = dataDir + "/";
    auto write = [&](const std::string& name, const Mesh& mesh, const std::string& picture = "")
    {
        if (mesh.positions.empty() || !mesh.WriteObj(d + name, picture))
            failed.push_back(name);
    };

    // The black sphere: the scenes' sphere programs bind the sky box on unit 0 and draw it with textures
    // on, so it names no picture.
    write("s.qvx", Shapes::UvSphere(1.0f, 64, 32));
    // Shell and fragments: drawn textured in the same programs; no picture either.
    write("sh.obj", Shell());
    const char* fragments[] = {"s1.obj", "s2.obj", "s3.obj", "s4.obj", "s5.obj"};
    for (int k = 0; k < 5; ++k)
        write(fragments[k], Fragment(k));

    // Rings and tunnel: every scene binds its own picture on unit 0 before drawing them; none named.
    // The intro's ring frames the sphere face on when it rises, and lies edge-on at the camera's height
    // when the emblem tilts away and grows fourfold: a flat washer, so that edge is a thin line.
    RingStyle ring;
    ring.halfWidth = 0.3f;
    ring.halfHeight = 0.06f;
    ring.facesViewer = true;
    write("ring.obj", Ring(ring));
    RingStyle ring2;
    ring2.studs = 36;
    ring2.notches = 48;
    write("ring2.obj", Ring(ring2));
    // The glow: a thin pale strip set into the ring's inner face at mid-height, the face the camera sees
    // from inside the shaft; a shell around the whole ring would hide the metal and its studs.
    RingStyle glow = ring2;
    glow.plain = true;
    glow.radius = ring2.radius - ring2.halfWidth - 0.015f;
    glow.halfWidth = 0.03f;
    glow.halfHeight = 0.05f;
    write("ring2Glow.obj", Ring(glow));
    write("tunnel.obj", Tunnel());

    // Logo, greeting and the title plane: drawn untextured or with the scene's own picture.
    Font bold, sans;
    if (!bold.Load(FontPath("DejaVuSerif-Bold.ttf")) || !sans.Load(FontPath("DejaVuSans-Bold.ttf")))
        failed.push_back("the DejaVu fonts");
    // Thin: the intro tilts them flat at the camera's height and grows them fourfold, so their thickness
    // is all that shows of them then, as a band across the middle of the picture.
    write("halcyon.obj", ExtrudedText(bold, "Halcyon", 0.95f, 0.3f, 0.035f, 26.0f));
    write("hello.obj", ExtrudedText(sans, "hello", 0.42f, -0.75f, 0.025f, 20.0f));
    write("cantBeBotheredPlane.obj", TitlePlane());

    // Dancers. The glass dancer is drawn untextured; her clothes are never drawn. The cherry dancer names
    // cherryTexture.jpg, the same picture her scene binds, so either way she wears it.
    const glm::mat4 glassPlace = glm::translate(glm::mat4(1.0f), glm::vec3(-0.45f, 0.0f, 0.0f));
    Mesh glass = DancerMesh(Arabesque(), false, 0.016f);
    glass.Transform(glassPlace);
    write("ballerina.obj", glass);
    Mesh clothes = SurfaceNets::Build([](const glm::vec3& p) { return Tutu(p, 0.46f); },
                                      glm::vec3(-0.6f, 0.8f, -0.6f), glm::vec3(0.6f, 1.2f, 0.6f), 0.026f,
                                      [](const glm::vec3& p, const glm::vec3&) { return FigureUv(p); });
    clothes.Transform(glassPlace);
    write("ballerinaClothes.obj", clothes);
    Mesh cherry = DancerMesh(Passe(), true, 0.02f);
    cherry.Transform(
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.3f, 0.0f, 0.0f)), glm::vec3(0.45f)));
    write("cherryBallerina.obj", cherry, "cherryTexture.jpg");

    // Branch and blossoms wear the cherry picture, which their scenes bind too.
    write("cherryFlowerBranch.obj", Branch(), "cherryTexture.jpg");
    write("flower.obj", CogFlower(), "cherryTexture.jpg");
    Mesh flowers;
    for (int i = 0; i < 3; ++i)
        flowers.Append(Blossom(0.8f, 200 + i), Facing(glm::vec3(i * 0.9f - 0.9f, 0.1f * i, 0.2f * (i % 2)),
                                                      glm::vec3(0.2f * (i - 1), 1.0f, 0.1f), i * 1.3f));
    write("flowers.obj", flowers, "cherryTexture.jpg");

    // Cogs wear gears.jpg, the picture their scene binds for them.
    write("cog.obj", CogMesh(0.011f), "gears.jpg");
    // Never drawn: a coarser cog keeps the file small.
    Mesh cog = CogMesh(0.025f);
    Mesh gears;
    const float pitch = 2.0f * (cogRadius - 0.02f);
    for (int i = 0; i < 3; ++i)
    {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(pitch * i, -cogHeight, 0.0f));
        m = glm::rotate(m, i % 2 ? pi / 18.0f : 0.0f, glm::vec3(0, 1, 0));
        gears.Append(cog, m);
    }
    write("gears.obj", gears, "gears.jpg");

    write("cIn.obj", Sleeve(0.45f, 0.58f, 1.0f, 12));
    write("cOut.obj", Sleeve(0.6f, 0.78f, 0.7f, 0));
    return failed;
}

} // namespace QuillonGL::AssetGen
