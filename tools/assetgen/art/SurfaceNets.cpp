/*
 * Extracts a triangle mesh from a signed distance field with surface nets. Build samples the field
 * on a node grid, using a coarse block test to fill blocks far from the surface with one value. It
 * then places one vertex in each cell whose corners differ in sign, at the mean of its edge
 * crossings, and moves that vertex toward the surface while keeping it inside its cell. Finally,
 * it joins the vertices of the four cells around each sign-changing grid edge into two triangles,
 * wound so they face outward. The uv callback is called once per vertex.
 */
#include "art/SurfaceNets.h"

#include <algorithm>
#include <cmath>

namespace QuillonGL::AssetGen
{

namespace
{
// Central differences with step h in each axis; the magnitude follows the field's own slope.
glm::vec3 Gradient(const SurfaceNets::Field& field, const glm::vec3& p, float h)
{
    return glm::vec3(field(p + glm::vec3(h, 0, 0)) - field(p - glm::vec3(h, 0, 0)),
                     field(p + glm::vec3(0, h, 0)) - field(p - glm::vec3(0, h, 0)),
                     field(p + glm::vec3(0, 0, h)) - field(p - glm::vec3(0, 0, h))) /
           (2.0f * h);
}
} // namespace

Mesh SurfaceNets::Build(const Field& field, glm::vec3 lo, glm::vec3 hi, float cell, const Mapping& uv)
{
    // Node counts per axis; the last node may lie past hi. For example, a span of 1 with cell 0.3
    // gives ceil(3.33) + 1 = 5 nodes, the last at 1.2.
    const int n[3] = {static_cast<int>(std::ceil((hi.x - lo.x) / cell)) + 1,
                      static_cast<int>(std::ceil((hi.y - lo.y) / cell)) + 1,
                      static_cast<int>(std::ceil((hi.z - lo.z) / cell)) + 1};
    // Nodes are stored x fastest, then y, then z; cells share the index of their lowest corner
    // node.
    auto index = [&](int x, int y, int z) { return (static_cast<size_t>(z) * n[1] + y) * n[0] + x; };
    auto point = [&](int x, int y, int z) { return lo + glm::vec3(x, y, z) * cell; };

    // Sample the field; blocks whose centre lies far from the surface take its value untested.
    std::vector<float> values(static_cast<size_t>(n[0]) * n[1] * n[2]);
    const int block = 4;
    // The half diagonal of a block (block cells wide, times sqrt(3)/2) plus two cells of margin.
    // For example, block 4 and cell 0.1 give about 0.546. If the field's slope is at most about 1
    // and the centre value exceeds this, every node in the block has the same sign as the centre.
    const float reach = block * cell * 0.8660254f + 2.0f * cell;
    for (int bz = 0; bz < n[2]; bz += block)
        for (int by = 0; by < n[1]; by += block)
            for (int bx = 0; bx < n[0]; bx += block)
            {
                // Each block includes its upper face nodes, so neighbouring blocks share one layer
                // of nodes and write it twice. ex, ey, ez are clamped to the last node.
                int ex = std::min(bx + block, n[0] - 1), ey = std::min(by + block, n[1] - 1),
                    ez = std::min(bz + block, n[2] - 1);
                float centre = field((point(bx, by, bz) + point(ex, ey, ez)) * 0.5f);
                // A far block stores its centre value at every node; that keeps the sign right but
                // not the distance.
                bool far = std::fabs(centre) > reach;
                for (int z = bz; z <= ez; ++z)
                    for (int y = by; y <= ey; ++y)
                        for (int x = bx; x <= ex; ++x)
                            values[index(x, y, z)] = far ? centre : field(point(x, y, z));
            }

    Mesh mesh;
    // Holds the vertex index of each crossed cell, or -1 where the surface does not cross the
    // cell; the quad pass reads this.
    std::vector<int32_t> cellVertex(values.size(), -1);
    // Bit 0 of a corner's index is its x offset, bit 1 its y offset and bit 2 its z offset. The
    // first four edges run along x, the next four along y and the last four along z.
    static const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                     {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                     {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int z = 0; z + 1 < n[2]; ++z)
        for (int y = 0; y + 1 < n[1]; ++y)
            for (int x = 0; x + 1 < n[0]; ++x)
            {
                float v[8];
                int inside = 0;
                for (int c = 0; c < 8; ++c)
                {
                    v[c] = values[index(x + corner[c][0], y + corner[c][1], z + corner[c][2])];
                    inside += v[c] < 0 ? 1 : 0;
                }
                // A cell whose corners all have one sign holds no surface and gets no vertex.
                if (inside == 0 || inside == 8)
                    continue;
                glm::vec3 sum(0);
                int crossings = 0;
                for (const auto& e : edges)
                {
                    float a = v[e[0]], b = v[e[1]];
                    if ((a < 0) == (b < 0))
                        continue;
                    // Linear estimate of the zero crossing along the edge; a and b differ in sign,
                    // so a - b is never zero. For example, a = -0.2 and b = 0.6 give t = 0.25.
                    float t = a / (a - b);
                    glm::vec3 pa(corner[e[0]][0], corner[e[0]][1], corner[e[0]][2]);
                    glm::vec3 pb(corner[e[1]][0], corner[e[1]][1], corner[e[1]][2]);
                    sum += pa + (pb - pa) * t;
                    ++crossings;
                }
                // Mixed corner signs guarantee at least one sign-changing edge, so crossings is at
                // least 1.
                glm::vec3 local = sum / static_cast<float>(crossings);
                glm::vec3 p = point(x, y, z) + local * cell;
                // Pull the vertex onto the surface, but never out of its own cell.
                glm::vec3 cellLo = point(x, y, z), cellHi = cellLo + glm::vec3(cell);
                // Two Newton steps along the gradient, p -= g * f / |g|^2. The clamp keeps each
                // vertex in its own cell, so the quads built later do not fold over.
                for (int step = 0; step < 2; ++step)
                {
                    glm::vec3 g = Gradient(field, p, cell * 0.25f);
                    float g2 = glm::dot(g, g);
                    if (g2 < 1e-12f)
                        break;
                    p = glm::clamp(p - g * (field(p) / g2), cellLo, cellHi);
                }
                glm::vec3 g = Gradient(field, p, cell * 0.25f);
                glm::vec3 normal = glm::dot(g, g) > 1e-12f ? glm::normalize(g) : glm::vec3(0, 1, 0);
                cellVertex[index(x, y, z)] = static_cast<int32_t>(mesh.AddVertex(p, normal, uv(p, normal)));
            }

    // One quad around every grid edge whose ends differ in sign.
    for (int z = 0; z < n[2]; ++z)
        for (int y = 0; y < n[1]; ++y)
            for (int x = 0; x < n[0]; ++x)
            {
                float here = values[index(x, y, z)];
                for (int axis = 0; axis < 3; ++axis)
                {
                    int q[3] = {x, y, z};
                    q[axis] += 1;
                    if (q[axis] >= n[axis])
                        continue;
                    float there = values[index(q[0], q[1], q[2])];
                    if ((here < 0) == (there < 0))
                        continue;
                    // b and c are the two axes perpendicular to the edge; the four cells sharing
                    // the edge sit at offsets -1 or 0 along them.
                    int b = (axis + 1) % 3, c = (axis + 2) % 3;
                    int base[3] = {x, y, z};
                    // Edges on the lower faces of the grid have no cell on their -1 side.
                    if (base[b] == 0 || base[c] == 0)
                        continue;
                    int32_t quad[4];
                    const int offsets[4][2] = {{-1, -1}, {0, -1}, {0, 0}, {-1, 0}};
                    bool complete = true;
                    for (int k = 0; k < 4; ++k)
                    {
                        int cc[3] = {x, y, z};
                        cc[b] += offsets[k][0];
                        cc[c] += offsets[k][1];
                        // Cells exist only up to index n - 2 on each axis, because a cell needs a
                        // node on its upper side.
                        if (cc[b] >= n[b] - 1 || cc[c] >= n[c] - 1)
                        {
                            complete = false;
                            break;
                        }
                        quad[k] = cellVertex[index(cc[0], cc[1], cc[2])];
                        if (quad[k] < 0)
                            complete = false;
                    }
                    if (!complete)
                        continue;
                    // The outside lies toward the positive end of the edge when this end is inside.
                    glm::vec3 outward(0);
                    outward[axis] = here < 0 ? 1.0f : -1.0f;
                    const glm::vec3* P = mesh.positions.data();
                    // If the quad's normal points against the outward direction, swapping corners
                    // 1 and 3 reverses its winding.
                    glm::vec3 faceNormal = glm::cross(P[quad[1]] - P[quad[0]], P[quad[2]] - P[quad[0]]);
                    if (glm::dot(faceNormal, outward) < 0)
                        std::swap(quad[1], quad[3]);
                    // Split along the shorter diagonal for better-shaped triangles.
                    if (glm::length(P[quad[0]] - P[quad[2]]) <= glm::length(P[quad[1]] - P[quad[3]]))
                    {
                        mesh.AddTriangle(quad[0], quad[1], quad[2]);
                        mesh.AddTriangle(quad[0], quad[2], quad[3]);
                    }
                    else
                    {
                        mesh.AddTriangle(quad[0], quad[1], quad[3]);
                        mesh.AddTriangle(quad[1], quad[2], quad[3]);
                    }
                }
            }
    return mesh;
}

} // namespace QuillonGL::AssetGen
