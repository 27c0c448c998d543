#pragma once

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace QuillonGL::AssetGen
{

// Signed distance primitives and blends (negative inside) used to model the solid shapes.
class Sdf
{
public:
    static float Sphere(const glm::vec3& p, const glm::vec3& c, float r) { return glm::length(p - c) - r; }
    // A capsule whose radius runs from ra at a to rb at b.
    static float Limb(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, float ra, float rb)
    {
        glm::vec3 ab = b - a;
        float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - a - ab * t) - (ra + (rb - ra) * t);
    }
    // Close to exact near the surface; never overstates the distance by much.
    static float Ellipsoid(const glm::vec3& p, const glm::vec3& c, const glm::vec3& r)
    {
        glm::vec3 q = (p - c) / r;
        float k0 = glm::length(q);
        float k1 = glm::length(q / r);
        return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(r.x, std::min(r.y, r.z));
    }
    static float CylinderY(const glm::vec3& p, float radius, float y0, float y1)
    {
        glm::vec2 d(std::hypot(p.x, p.z) - radius, std::max(y0 - p.y, p.y - y1));
        return std::min(std::max(d.x, d.y), 0.0f) + glm::length(glm::max(d, glm::vec2(0.0f)));
    }
    static float SmoothUnion(float a, float b, float k)
    {
        float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
        return b + (a - b) * h - k * h * (1.0f - h);
    }
    // A flat 2-D distance d extruded to thickness 2*halfDepth along the third axis, edges rounded by r.
    static float Extrude(float d, float z, float halfDepth, float r)
    {
        glm::vec2 q(d + r, std::fabs(z) - halfDepth + r);
        return std::min(std::max(q.x, q.y), 0.0f) + glm::length(glm::max(q, glm::vec2(0.0f))) - r;
    }
};

} // namespace QuillonGL::AssetGen
