#include "platform/ModelImport.h"
#include "support/FileFixtures.h"
#include "support/OutputCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace QuillonGL
{
namespace
{

using Testing::ScratchDir;

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Tangents are averaged over the corners that share a position, in an order the two readers need not
// share, so they may differ in their last bits; shading cannot tell this angle apart.
constexpr float tangentToleranceDegrees = 0.001f;

// From the sine and the cosine together: the arc cosine alone cannot resolve angles this small in floats.
float AngleDegrees(glm::vec3 a, glm::vec3 b)
{
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

std::string Describe(const Vertex& v)
{
    std::ostringstream out;
    out.precision(9);
    out << "position " << v.position.x << ' ' << v.position.y << ' ' << v.position.z << ", normal "
        << v.normal.x << ' ' << v.normal.y << ' ' << v.normal.z << ", uv " << v.texCoords.x << ' '
        << v.texCoords.y << ", tangent " << v.tangent.x << ' ' << v.tangent.y << ' ' << v.tangent.z;
    return out.str();
}

// Every model file the show loads, and what the desktop reads from them, must come out of the portable
// reader the same. The worst tangent angle is printed, as the measure of how close the two are.
std::vector<std::string> ShowModels()
{
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(EMBERFALL_SOURCE_DIR "/data"))
        if (entry.path().extension() == ".obj" || entry.path().filename() == "s.qvx")
            paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Objects, groups and material changes that split meshes; quads, a concave one among them, and points;
// triangles whose texture coordinates do not span them; corners without normals or texture coordinates;
// materials with every texture kind, one without textures and one the library lacks; a texture under a
// folder.
const char* const structureObj = R"(mtllib structure.mtl
o first
v 0 0 0
v 1 0 0
v 0 1 0
v 1 1 0
v 0.3 0.3 0
v 0 0 1
vt 0 0.25
vt 1 0.25
vt 0 1
vt 1 1
vn 0 0 1
vn 0 1 0
usemtl shared
f 1/1/1 2/2/1 3/3/1
f 2/2/1 4/4/1 3/3/1
usemtl bumpy
f 1/1/1 2/2/1 4/4/1 3/3/1
f 1/1/1 2/2/1 5/4/1 3/3/1
f 6/1/2 1/2/2 2/4/2
g second
usemtl plain
f 1 2 4 3
f 1/1 2/2 4/3 3/1
o third
usemtl missing
f 1//1 2//1 3//1
o fourth
p 1/1/1 2/2/1 3/3/1 4/4/1
p 4/4/1
o fifth
v 2 0.5 0.7
v -1 3 0.2
f 1/1/1 7/1/1 4/1/2
f 7/2/2 8/2/2 3/2/2
f 8/3/1 2/3/1 7/3/1
)";

const char* const structureMtl = R"(newmtl shared
Kd 1 1 1
map_Kd wood.png
newmtl bumpy
map_Kd wood.png
map_Ks shine.png
map_bump maps/bumps.png
newmtl plain
Kd 0.5 0.5 0.5
)";

TEST(ModelImportTest, PortableReaderMakesTheDesktopsMeshes)
{
    const std::string dir = ScratchDir("model-import");
    WriteText(dir + "/structure.obj", structureObj);
    WriteText(dir + "/structure.mtl", structureMtl);
    std::vector<std::string> paths = ShowModels();
    ASSERT_FALSE(paths.empty()) << "the generated models are missing from data/";
    paths.push_back(dir + "/structure.obj");

    float worstAngle = 0.0f;
    size_t tangents = 0;
    for (const std::string& path : paths)
    {
        SCOPED_TRACE(path);
        std::vector<ImportedMesh> desktop, portable;
        std::string desktopError, portableError;
        ASSERT_TRUE(ImportModelFile(path, desktop, desktopError)) << desktopError;
        ASSERT_TRUE(ImportObjFile(path, portable, portableError)) << portableError;
        ASSERT_EQ(portable.size(), desktop.size());
        for (size_t m = 0; m < desktop.size(); ++m)
        {
            SCOPED_TRACE("mesh " + std::to_string(m));
            const ImportedMesh& want = desktop[m];
            const ImportedMesh& got = portable[m];
            EXPECT_EQ(got.indices, want.indices);
            ASSERT_EQ(got.textures.size(), want.textures.size());
            for (size_t t = 0; t < want.textures.size(); ++t)
            {
                EXPECT_EQ(got.textures[t].type, want.textures[t].type);
                EXPECT_EQ(got.textures[t].path, want.textures[t].path);
            }
            ASSERT_EQ(got.vertices.size(), want.vertices.size());
            size_t mismatches = 0;
            for (size_t v = 0; v < want.vertices.size(); ++v)
            {
                const Vertex& a = want.vertices[v];
                const Vertex& b = got.vertices[v];
                // A tangent is zero where the desktop's is (corners of triangles without area or without
                // texture coordinates), and otherwise measured.
                const bool zero = a.tangent == glm::vec3(0.0f);
                float angle = 0.0f;
                if (!zero && b.tangent != glm::vec3(0.0f))
                {
                    angle = AngleDegrees(a.tangent, b.tangent);
                    worstAngle = std::max(worstAngle, angle);
                    tangents += 1;
                }
                if (a.position != b.position || a.normal != b.normal || a.texCoords != b.texCoords ||
                    zero != (b.tangent == glm::vec3(0.0f)) || angle > tangentToleranceDegrees)
                {
                    // One report per mesh is enough to find the fault; thousands would bury it.
                    if (mismatches++ == 0)
                        ADD_FAILURE() << "vertex " << v << ":\n  desktop  " << Describe(a) << "\n  portable "
                                      << Describe(b);
                }
            }
            EXPECT_EQ(mismatches, 0u) << "vertices that differ";
        }
    }
    std::cout << "tangents compared: " << tangents << ", worst angle " << worstAngle << " degrees\n";
}

// Files that cannot be read give the desktop's words, and nothing is added to the caller's meshes. A file
// of text that holds no faces is read as no meshes: the model loader says so.
TEST(ModelImportTest, BadFilesGiveOneReasonAndNoMeshes)
{
    const std::string dir = ScratchDir("model-import-bad");
    const std::string triangle = "o t\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";
    std::string wide = triangle;
    wide.append("f");
    for (int i = 0; i < 257; ++i)
        wide.append(i % 3 == 0 ? " 1" : i % 3 == 1 ? " 2" : " 3");
    wide.append("\nf 1 2 3\n");
    std::string garbage;
    for (int i = 0; i < 256; ++i)
        garbage += char((i * 37) ^ 0xA5);
    const struct
    {
        const char* name;
        std::string text;  // none: the file is not written
        const char* error; // empty: read, with no meshes
        bool desktopAgrees;
    } cases[] = {
        {"absent.obj", {}, nullptr, true},
        {"empty.obj", "", "OBJ-file is too small.", true},
        {"short.obj", "v 0 0 0\n", "OBJ-file is too small.", true},
        {"beyond.obj", triangle + "f 1 2 4\n", "OBJ: vertex index out of range", true},
        {"behind.obj", triangle + "f 1 2 -4\n", "OBJ: vertex index out of range", true},
        {"zero.obj", triangle + "f 0 1 2\n", "OBJ: Invalid face index.", true},
        {"points-beyond.obj", triangle + "p 1 7\n", "OBJ: vertex index out of range", true},
        {"cut.obj", triangle + "f 1/1/1 2/1/1 3/", "OBJ: Invalid face index.", false},
        {"wide.obj", wide, "OBJ: a face has more than 255 corners", false},
        {"garbage.qvx", garbage, "", false},
        {"words.obj", "this is not a model\nnor is this\n", "", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        if (c.error != nullptr)
            WriteText(path, c.text);
        const std::string expected = c.error != nullptr ? c.error : "Unable to open file \"" + path + "\".";
        std::vector<ImportedMesh> meshes(1);
        std::string error;
        const std::string out = Testing::CaptureStdout(
            [&]
            {
                if (expected.empty())
                    EXPECT_TRUE(ImportObjFile(path, meshes, error));
                else
                    EXPECT_FALSE(ImportObjFile(path, meshes, error));
            });
        EXPECT_EQ(error, expected);
        EXPECT_EQ(meshes.size(), 1u) << "the caller's meshes are left alone";
        EXPECT_EQ(out, "") << "the reader itself prints nothing";
        if (c.desktopAgrees)
        {
            std::vector<ImportedMesh> desktop;
            std::string desktopError;
            EXPECT_EQ(ImportModelFile(path, desktop, desktopError), expected.empty());
            EXPECT_EQ(desktopError, expected);
            EXPECT_TRUE(desktop.empty());
        }
    }
}

} // namespace
} // namespace QuillonGL
