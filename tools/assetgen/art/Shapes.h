#pragma once

#include "art/Mesh.h"

#include <functional>

namespace QuillonGL::AssetGen
{

// Parametric surfaces: grids of vertices whose normals come from the surface's own derivatives.
class Shapes
{
public:
    using Surface = std::function<glm::vec3(float u, float v)>;

    // nu x nv quads over u, v in [0, 1]; the normal is cross(dP/du, dP/dv). Texture coordinates are (u, v)
    // mapped into the rectangle uvLo..uvHi. A periodic surface (wrapU) gets seamless normals.
    static Mesh Grid(const Surface& surface, int nu, int nv, bool wrapU = false,
                     glm::vec2 uvLo = glm::vec2(0), glm::vec2 uvHi = glm::vec2(1));
    static Mesh UvSphere(float radius, int segments, int rings);
    // A closed tube around a path; radius(t, angle) with t in [0, 1] along the path. Ends are capped
    // when asked. Frames are carried along the path so the tube does not twist.
    static Mesh Tube(const std::vector<glm::vec3>& path, const std::function<float(float, float)>& radius,
                     int sides, bool capEnds, glm::vec2 uvLo = glm::vec2(0), glm::vec2 uvHi = glm::vec2(1));
};

} // namespace QuillonGL::AssetGen
