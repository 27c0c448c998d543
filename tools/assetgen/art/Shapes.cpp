/*
 * Builds triangle meshes from parametric surfaces. Grid samples a surface function on an (nu+1) x
 * (nv+1) lattice of vertices, estimates each normal from central differences of the same function,
 * and joins every lattice cell with two triangles. UvSphere and Tube only supply surface functions
 * to Grid. Tube first gives each path point a frame by carrying the previous normal forward, then
 * blends frames between points, and can append fan caps whose rim vertices are separate copies so
 * each cap gets one flat normal.
 */
#include "art/Shapes.h"

#include <cmath>

namespace QuillonGL::AssetGen
{

Mesh Shapes::Grid(const Surface& surface, int nu, int nv, bool wrapU, glm::vec2 uvLo, glm::vec2 uvHi)
{
    Mesh mesh;
    // Half a lattice step, so each difference below spans one whole step; for example nu = 8 gives
    // du = 0.0625.
    const float du = 0.5f / nu, dv = 0.5f / nv;
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i)
        {
            float u = static_cast<float>(i) / nu, v = static_cast<float>(j) / nv;
            glm::vec3 p = surface(u, v);
            // One-sided differences at open borders; at a degenerate border (a pole) step inside.
            float u0 = wrapU ? u - du : std::max(0.0f, u - du), u1 = wrapU ? u + du : std::min(1.0f, u + du);
            // At a pole (v = 0 or 1 on the sphere) every u maps to the same point, so the u
            // tangent is taken half a step inside the border row, where it does not vanish.
            float vs = std::clamp(v, dv, 1.0f - dv);
            float v0 = std::max(0.0f, v - dv), v1 = std::min(1.0f, v + dv);
            glm::vec3 tu = surface(u1, vs) - surface(u0, vs);
            glm::vec3 tv = surface(u, v1) - surface(u, v0);
            glm::vec3 n = glm::cross(tu, tv);
            // If the tangents are still parallel, the v difference is retried centred on the
            // shifted vs; if that also fails, +Y is used below.
            if (glm::dot(n, n) < 1e-20f)
                n = glm::cross(surface(u1, vs) - surface(u0, vs),
                               surface(u, std::min(1.0f, vs + dv)) - surface(u, std::max(0.0f, vs - dv)));
            n = glm::dot(n, n) > 1e-20f ? glm::normalize(n) : glm::vec3(0, 1, 0);
            mesh.AddVertex(p, n, uvLo + (uvHi - uvLo) * glm::vec2(u, v));
        }
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i)
        {
            // Vertices are row-major, so row j starts at j*(nu+1) and c, d lie on the next row.
            // For example, nu = 4, i = 1, j = 0 gives a = 1, b = 2, c = 7, d = 6. With wrapU the
            // last column repeats the first column's positions but keeps u = 1 texture
            // coordinates.
            uint32_t a = j * (nu + 1) + i, b = a + 1, c = a + nu + 2, d = a + nu + 1;
            mesh.AddTriangle(a, b, c);
            mesh.AddTriangle(a, c, d);
        }
    return mesh;
}

Mesh Shapes::UvSphere(float radius, int segments, int rings)
{
    // u runs west to east around +Y, v from the south pole to the north pole; outward normals.
    return Grid(
        [radius](float u, float v)
        {
            // theta makes a full turn in u; phi runs from -pi/2 at v = 0 to +pi/2 at v = 1.
            float theta = u * 6.28318531f, phi = (v - 0.5f) * 3.14159265f;
            return radius *
                   glm::vec3(std::cos(phi) * std::sin(theta), std::sin(phi), std::cos(phi) * std::cos(theta));
        },
        segments, rings, true);
}

Mesh Shapes::Tube(const std::vector<glm::vec3>& path, const std::function<float(float, float)>& radius,
                  int sides, bool capEnds, glm::vec2 uvLo, glm::vec2 uvHi)
{
    size_t count = path.size();
    std::vector<glm::vec3> tangents(count), normals(count), binormals(count);
    for (size_t i = 0; i < count; ++i)
    {
        // Central differences inside the path and one-sided differences at its ends. The path
        // needs at least two points, since tangents[0] and count - 2 in the lambda below depend on
        // that.
        glm::vec3 a = path[i > 0 ? i - 1 : i], b = path[i + 1 < count ? i + 1 : i];
        tangents[i] = glm::normalize(b - a);
    }
    // The seed must not be close to parallel to the first tangent, or the cross product below
    // would be near zero.
    glm::vec3 seed = std::fabs(tangents[0].y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    normals[0] = glm::normalize(glm::cross(glm::cross(tangents[0], seed), tangents[0]));
    for (size_t i = 1; i < count; ++i)
    {
        // The previous normal is projected onto the plane perpendicular to the new tangent, so the
        // frame turns only as much as the path bends.
        glm::vec3 n = normals[i - 1] - tangents[i] * glm::dot(normals[i - 1], tangents[i]);
        normals[i] = glm::normalize(n);
    }
    for (size_t i = 0; i < count; ++i)
        binormals[i] = glm::cross(tangents[i], normals[i]);

    auto at = [&](float u, float v)
    {
        // Maps v onto a segment index and a fraction. The min keeps v = 1 inside the last segment,
        // with t = 1, instead of indexing past the end.
        float f = v * (count - 1);
        size_t i = std::min(static_cast<size_t>(f), count - 2);
        float t = f - i;
        glm::vec3 centre = glm::mix(path[i], path[i + 1], t);
        glm::vec3 n = glm::normalize(glm::mix(normals[i], normals[i + 1], t));
        glm::vec3 b = glm::normalize(glm::mix(binormals[i], binormals[i + 1], t));
        float angle = u * 6.28318531f;
        return centre + radius(v, angle) * (n * std::cos(angle) + b * std::sin(angle));
    };
    // Around (u) then along (v): cross(d/du, d/dv) points outward.
    Mesh mesh = Grid(at, sides, static_cast<int>(count - 1), true, uvLo, uvHi);
    // Cap vertices are new rather than shared with the tube's end rings, so they can carry the
    // flat cap normal.
    if (capEnds)
        for (int end = 0; end < 2; ++end)
        {
            float v = static_cast<float>(end);
            glm::vec3 centre = end ? path.back() : path.front();
            // The start cap faces backward along the path and the end cap faces forward.
            glm::vec3 n = end ? tangents.back() : -tangents.front();
            uint32_t middle = mesh.AddVertex(centre, n, uvLo);
            uint32_t first = static_cast<uint32_t>(mesh.positions.size());
            for (int s = 0; s <= sides; ++s)
                mesh.AddVertex(at(static_cast<float>(s) / sides, v), n, uvLo);
            // The winding is reversed at the start so that both caps face outward along their
            // normals.
            for (int s = 0; s < sides; ++s)
                if (end)
                    mesh.AddTriangle(middle, first + s, first + s + 1);
                else
                    mesh.AddTriangle(middle, first + s + 1, first + s);
        }
    return mesh;
}

} // namespace QuillonGL::AssetGen
