// Model import from OBJ text, for every platform (the browser build's only reader). Needs only the
// header-only OBJ parser packaged by Debian (libtinyobjloader-dev), compiled into this file. It turns the
// parser's output into the meshes the desktop importer makes from the show's files: one mesh per run of
// faces under one material within an object or group, in file order, a vertex per face corner, quads split
// on their concave corner, v flipped, and tangents smoothed across corners that share a position, normal
// and tangent direction. Limits (none of them met by the show's files): polygons of more than four corners
// are split as a fan, lines give their segments' ends in another order, and an object's lines and points
// follow its faces instead of keeping their places among them.
#include "platform/ModelImport.h"

// Numbers are parsed to double, then rounded as the desktop importer rounds them (DesktopFloat).
#define TINYOBJLOADER_IMPLEMENTATION
#define TINYOBJLOADER_USE_DOUBLE
#include <tiny_obj_loader.h>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <unordered_map>

namespace QuillonGL
{

namespace
{

// Files shorter than this are refused as the desktop importer refuses them.
constexpr std::streamoff minimumFileSize = 16;

// The desktop importer reads a number as its whole part plus its fraction, each rounded to float and summed
// in float, which is at times one step away from the nearest float: done the same here so that both builds
// put every vertex on the same bits.
float DesktopFloat(double value)
{
    const double magnitude = std::fabs(value);
    // Beyond the float range (a conversion there is undefined) a number reads as infinite.
    if (!(magnitude <= double(std::numeric_limits<float>::max())))
        return std::isnan(value)
                   ? std::numeric_limits<float>::quiet_NaN()
                   : (std::signbit(value) ? -1.0f : 1.0f) * std::numeric_limits<float>::infinity();
    if (magnitude >= 1e18)
        return float(value);
    const double whole = std::floor(magnitude);
    const float sum = float(whole) + float(magnitude - whole);
    return std::signbit(value) ? -sum : sum;
}

glm::vec3 DesktopVec3(const double* values)
{
    return glm::vec3(DesktopFloat(values[0]), DesktopFloat(values[1]), DesktopFloat(values[2]));
}

class ObjMeshBuilder
{
public:
    ObjMeshBuilder(const tinyobj::attrib_t& attrib, const std::vector<tinyobj::material_t>& materials)
        : attrib(attrib), materials(materials)
    {
    }

    // Starts the next mesh, with the textures of material `materialId` (none when it is not in the library).
    void Begin(int materialId)
    {
        mesh = ImportedMesh();
        hasNormals = hasTexCoords = hasPolygons = false;
        if (materialId < 0 || size_t(materialId) >= materials.size())
            return;
        const tinyobj::material_t& material = materials[size_t(materialId)];
        for (const auto& [type, path] : {std::pair{"texture_diffuse", &material.diffuse_texname},
                                         std::pair{"texture_specular", &material.specular_texname},
                                         std::pair{"texture_normal", &material.bump_texname}})
            if (!path->empty())
                mesh.textures.push_back({type, *path});
    }

    // False when a corner names a position the file does not have.
    bool AddPolygon(const tinyobj::index_t* corners, int count)
    {
        const unsigned int first = unsigned(mesh.vertices.size());
        for (int i = 0; i < count; ++i)
            if (!AddCorner(corners[i]))
                return false;
        hasPolygons = true;
        if (count == 4)
        {
            const unsigned int start = ConcaveCorner(first);
            const auto at = [&](unsigned int k) { return first + (start + k) % 4; };
            mesh.indices.insert(mesh.indices.end(), {at(0), at(1), at(2), at(0), at(2), at(3)});
            return true;
        }
        for (int i = 1; i + 1 < count; ++i)
            mesh.indices.insert(mesh.indices.end(), {first, first + unsigned(i), first + unsigned(i) + 1});
        return true;
    }

    // One index per point or line end.
    bool AddSingle(const tinyobj::index_t& corner)
    {
        mesh.indices.push_back(unsigned(mesh.vertices.size()));
        return AddCorner(corner);
    }

    void End(std::vector<ImportedMesh>& meshes)
    {
        if (mesh.indices.empty())
            return;
        // Texture coordinates arrive with v flipped; a corner without any counts as (0, 0) before the flip.
        if (hasTexCoords)
            for (Vertex& vertex : mesh.vertices)
                vertex.texCoords.y = 1.0f - vertex.texCoords.y;
        if (hasNormals && hasTexCoords && hasPolygons)
            ComputeTangents();
        meshes.push_back(std::move(mesh));
    }

private:
    bool AddCorner(const tinyobj::index_t& corner)
    {
        const auto count = [](const std::vector<tinyobj::real_t>& values, size_t size)
        { return int(std::min<size_t>(values.size() / size, size_t(std::numeric_limits<int>::max()))); };
        if (corner.vertex_index < 0 || corner.vertex_index >= count(attrib.vertices, 3))
            return false;
        Vertex vertex{};
        const tinyobj::real_t* p = &attrib.vertices[size_t(corner.vertex_index) * 3];
        vertex.position = DesktopVec3(p);
        // A normal or texture coordinate the file does not have is left out, as the desktop does.
        if (corner.normal_index >= 0 && corner.normal_index < count(attrib.normals, 3))
        {
            const tinyobj::real_t* n = &attrib.normals[size_t(corner.normal_index) * 3];
            vertex.normal = DesktopVec3(n);
            hasNormals = true;
        }
        if (corner.texcoord_index >= 0 && corner.texcoord_index < count(attrib.texcoords, 2))
        {
            const tinyobj::real_t* t = &attrib.texcoords[size_t(corner.texcoord_index) * 2];
            vertex.texCoords = glm::vec2(DesktopFloat(t[0]), DesktopFloat(t[1]));
            hasTexCoords = true;
        }
        mesh.vertices.push_back(vertex);
        return true;
    }

    // A quad is split along the diagonal from its concave corner, if it has one (else from its first):
    // the corner where the angles to its neighbours across the far diagonal add up to more than half a turn.
    unsigned int ConcaveCorner(unsigned int first) const
    {
        for (unsigned int i = 0; i < 4; ++i)
        {
            const glm::vec3 v = mesh.vertices[first + i].position;
            const glm::vec3 left = Normalized(mesh.vertices[first + (i + 3) % 4].position - v);
            const glm::vec3 diagonal = Normalized(mesh.vertices[first + (i + 2) % 4].position - v);
            const glm::vec3 right = Normalized(mesh.vertices[first + (i + 1) % 4].position - v);
            if (std::acos(glm::dot(left, diagonal)) + std::acos(glm::dot(right, diagonal)) > glm::pi<float>())
                return i;
        }
        return 0;
    }

    // Scaled by the inverse of its length, as the desktop does (dividing rounds differently); a zero vector
    // stays zero.
    static glm::vec3 Normalized(glm::vec3 v)
    {
        const float length = glm::length(v);
        return length > 0.0f ? v * (1.0f / length) : v;
    }

    static bool IsSpecial(glm::vec3 v)
    {
        return !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z);
    }

    // Per triangle, the directions in which u and v grow, each made perpendicular to the corner's normal;
    // then averaged over corners at one position whose normals match and whose directions lie within 45
    // degrees of each other, so that a surface shades smoothly across the seams of its faces.
    void ComputeTangents()
    {
        std::vector<Vertex>& vertices = mesh.vertices;
        std::vector<glm::vec3> bitangents(vertices.size());
        for (size_t f = 0; f + 2 < mesh.indices.size(); f += 3)
        {
            const unsigned int* corner = &mesh.indices[f];
            const Vertex& a = vertices[corner[0]];
            const glm::vec3 v = vertices[corner[1]].position - a.position;
            const glm::vec3 w = vertices[corner[2]].position - a.position;
            float sx = vertices[corner[1]].texCoords.x - a.texCoords.x;
            float sy = vertices[corner[1]].texCoords.y - a.texCoords.y;
            float tx = vertices[corner[2]].texCoords.x - a.texCoords.x;
            float ty = vertices[corner[2]].texCoords.y - a.texCoords.y;
            const float direction = (tx * sy - ty * sx) < 0.0f ? -1.0f : 1.0f;
            // Texture coordinates that do not span the triangle give it a frame from its edges instead, the
            // desktop's: the tangent along the second edge, the bitangent along the first less the second
            // times the two edges' dot product (measured; it decides which corners are smoothed together).
            if (sx * ty == sy * tx)
            {
                sx = glm::dot(v, w);
                sy = 1.0f;
                tx = 1.0f;
                ty = 0.0f;
            }
            const glm::vec3 tangent = (w * sy - v * ty) * direction;
            const glm::vec3 bitangent = (v * tx - w * sx) * direction;
            for (int k = 0; k < 3; ++k)
            {
                const glm::vec3 normal = vertices[corner[k]].normal;
                glm::vec3 localTangent = Normalized(tangent - normal * glm::dot(tangent, normal));
                glm::vec3 localBitangent = Normalized(bitangent - normal * glm::dot(bitangent, normal));
                // One of the two lost in the projection is rebuilt from the other and the normal.
                const bool badTangent = IsSpecial(localTangent), badBitangent = IsSpecial(localBitangent);
                if (badTangent && !badBitangent)
                    localTangent = Normalized(glm::cross(normal, localBitangent));
                else if (badBitangent && !badTangent)
                    localBitangent = Normalized(glm::cross(localTangent, normal));
                vertices[corner[k]].tangent = localTangent;
                bitangents[corner[k]] = localBitangent;
            }
        }
        SmoothTangents(bitangents);
    }

    void SmoothTangents(std::vector<glm::vec3>& bitangents)
    {
        std::vector<Vertex>& vertices = mesh.vertices;
        glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (const Vertex& vertex : vertices)
        {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        // Corners count as one position within a ten-thousandth of the mesh's extent.
        const float reach = glm::length(high - low) * 1e-4f;
        const float sameNormal = 0.9999f;
        const float sameDirection = std::cos(glm::radians(45.0f));

        // Corners by grid cell of the reach's size; neighbours are looked for in the 27 cells around.
        const float cell = reach > 0.0f ? reach : 1.0f;
        // Cells beyond any real model's (or of non-finite positions) all count as one, rather than overflow.
        const auto cellOf = [&](glm::vec3 p)
        {
            const glm::vec3 c = glm::floor((p - low) / cell);
            glm::ivec3 index(0);
            for (int k = 0; k < 3; ++k)
                if (c[k] >= -1e9f && c[k] <= 1e9f)
                    index[k] = int(c[k]);
            return index;
        };
        const auto hash = [](const glm::ivec3& c)
        { return size_t(c.x) * 73856093u ^ size_t(c.y) * 19349663u ^ size_t(c.z) * 83492791u; };
        std::unordered_map<glm::ivec3, std::vector<unsigned int>, decltype(hash)> grid(vertices.size(), hash);
        for (unsigned int i = 0; i < vertices.size(); ++i)
            grid[cellOf(vertices[i].position)].push_back(i);

        // Corners go to the first group that takes them, in corner order, as on the desktop. The corner a
        // group starts from is taken only if it passes its own test (a normal that is not of unit length
        // fails it), and then counts twice; if not taken, a later group may take it in with its averaged
        // tangent.
        std::vector<char> done(vertices.size(), 0);
        std::vector<unsigned int> group;
        for (unsigned int a = 0; a < vertices.size(); ++a)
        {
            if (done[a])
                continue;
            const Vertex& origin = vertices[a];
            group.assign(1, a);
            const glm::ivec3 centre = cellOf(origin.position);
            for (int dz = -1; dz <= 1; ++dz)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        const auto found = grid.find(centre + glm::ivec3(dx, dy, dz));
                        if (found == grid.end())
                            continue;
                        for (unsigned int b : found->second)
                        {
                            const glm::vec3 d = vertices[b].position - origin.position;
                            if (done[b] || glm::dot(d, d) >= reach * reach)
                                continue;
                            if (glm::dot(vertices[b].normal, origin.normal) < sameNormal)
                                continue;
                            if (glm::dot(vertices[b].tangent, origin.tangent) < sameDirection)
                                continue;
                            if (glm::dot(bitangents[b], bitangents[a]) < sameDirection)
                                continue;
                            group.push_back(b);
                            done[b] = 1;
                        }
                    }
            glm::vec3 tangent(0.0f), bitangent(0.0f);
            for (unsigned int member : group)
            {
                tangent += vertices[member].tangent;
                bitangent += bitangents[member];
            }
            tangent = Normalized(tangent);
            bitangent = Normalized(bitangent);
            for (unsigned int member : group)
            {
                vertices[member].tangent = tangent;
                bitangents[member] = bitangent;
            }
        }
    }

    const tinyobj::attrib_t& attrib;
    const std::vector<tinyobj::material_t>& materials;
    ImportedMesh mesh;
    bool hasNormals = false;
    bool hasTexCoords = false;
    bool hasPolygons = false;
};

} // namespace

bool ImportObjFile(const std::string& path, std::vector<ImportedMesh>& meshes, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "Unable to open file \"" + path + "\".";
        return false;
    }
    file.seekg(0, std::ios::end);
    if (file.tellg() < minimumFileSize)
    {
        error = "OBJ-file is too small.";
        return false;
    }
    file.seekg(0, std::ios::beg);

    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warnings, parseError;
    // Material libraries are named relative to the model's folder.
    tinyobj::MaterialFileReader materialReader(path.substr(0, path.find_last_of('/') + 1));
    // Polygons are split here rather than by the parser, to split quads as the desktop does.
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &parseError, &file, &materialReader, false,
                          false))
    {
        error = "OBJ: Invalid face index.";
        return false;
    }

    std::vector<ImportedMesh> imported;
    ObjMeshBuilder builder(attrib, materials);
    for (const tinyobj::shape_t& shape : shapes)
    {
        const tinyobj::mesh_t& faces = shape.mesh;
        size_t corner = 0;
        int material = faces.material_ids.empty() ? -1 : faces.material_ids[0];
        builder.Begin(material);
        bool valid = true;
        for (size_t f = 0; f < faces.num_face_vertices.size() && valid; ++f)
        {
            const int count = faces.num_face_vertices[f];
            // A change of material within an object starts a new mesh.
            if (f < faces.material_ids.size() && faces.material_ids[f] != material)
            {
                builder.End(imported);
                material = faces.material_ids[f];
                builder.Begin(material);
            }
            valid = corner + size_t(count) <= faces.indices.size() &&
                    builder.AddPolygon(faces.indices.data() + corner, count);
            corner += size_t(count);
        }
        // Lines become segments of two ends; points single ends.
        size_t line = 0;
        for (int count : shape.lines.num_line_vertices)
        {
            for (int i = 0; i + 1 < count && valid; ++i)
                valid = line + size_t(i) + 1 < shape.lines.indices.size() &&
                        builder.AddSingle(shape.lines.indices[line + size_t(i)]) &&
                        builder.AddSingle(shape.lines.indices[line + size_t(i) + 1]);
            line += size_t(std::max(count, 0));
        }
        for (size_t i = 0; i < shape.points.indices.size() && valid; ++i)
            valid = builder.AddSingle(shape.points.indices[i]);
        if (!valid)
        {
            error = "OBJ: vertex index out of range";
            return false;
        }
        // The parser keeps a face's corner count in a byte, so a larger face would shift every later one.
        if (corner != faces.indices.size())
        {
            error = "OBJ: a face has more than 255 corners";
            return false;
        }
        builder.End(imported);
    }
    meshes.insert(meshes.end(), std::make_move_iterator(imported.begin()),
                  std::make_move_iterator(imported.end()));
    return true;
}

} // namespace QuillonGL
