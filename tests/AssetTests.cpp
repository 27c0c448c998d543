// The generated art: identical bytes from run to run, pictures that decode with the channel counts the
// loaders ask for, models that import with the show's flags into sane shapes.
#include "support/ChildProcess.h"
#include "support/FileFixtures.h"
#include "support/OutputCapture.h"

#include <algorithm>
#include <array>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <stb_image.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using QuillonGL::Testing::RunCommand;
using QuillonGL::Testing::ScratchDir;
using QuillonGL::Testing::ShellQuote;

namespace
{
const std::string dataDir = EMBERFALL_SOURCE_DIR "/data";
const std::string generator = EMBERFALL_BINARY_DIR "/tools/assetgen/assetgen-art";
constexpr unsigned importFlags = 0x800009; // tangents, triangulation, flipped texture coordinates

int RunGenerator(const std::string& folder)
{
    return RunCommand(ShellQuote(generator) + " " + ShellQuote(folder) + " > /dev/null 2>&1");
}

std::map<std::string, std::vector<uint8_t>> ReadTree(const std::string& root)
{
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] =
                QuillonGL::Testing::ReadFileBytes(entry.path());
    return files;
}

struct Picture
{
    int width, height, channels;
    std::vector<unsigned char> pixels;
};

// Decodes the way the loaders do: from an open file, asking for an exact channel count, no flip.
Picture Decode(const std::string& path, int channels)
{
    Picture picture{0, 0, channels, {}};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return picture;
    int own = 0;
    unsigned char* data = stbi_load_from_file(file, &picture.width, &picture.height, &own, channels);
    std::fclose(file);
    if (data)
    {
        picture.pixels.assign(data, data + static_cast<size_t>(picture.width) * picture.height * channels);
        stbi_image_free(data);
    }
    return picture;
}
} // namespace

TEST(AssetGenerator, TwoRunsWriteIdenticalBytes)
{
    std::string first = ScratchDir("art-run-1"), second = ScratchDir("art-run-2");
    ASSERT_EQ(RunGenerator(first), 0);
    ASSERT_EQ(RunGenerator(second), 0);
    auto a = ReadTree(first), b = ReadTree(second);
    ASSERT_GT(a.size(), 50u);
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a)
    {
        ASSERT_TRUE(b.count(name)) << name;
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(bytes == b[name]) << name << " differs between runs";
    }
    size_t total = 0;
    for (const auto& [name, bytes] : a)
        total += bytes.size();
    // A bound on what every build writes: the finely divided tunnel and title plane are the largest files.
    EXPECT_LT(total, 40u * 1024 * 1024);
}

TEST(AssetGenerator, ReportsFailureWhenTheFolderCannotBeWritten)
{
    std::string scratch = ScratchDir("art-blocked");
    std::string blocker = scratch + "/not-a-folder";
    std::ofstream(blocker) << "x";
    EXPECT_NE(RunGenerator(blocker), 0);
}

TEST(AssetPictures, DecodeWithTheChannelsTheirLoadersAsk)
{
    // channels: 4 where a scene loads the picture with the alpha flag, else 3; alpha pictures must really
    // be see-through somewhere and solid somewhere.
    struct Case
    {
        const char* file;
        int channels;
    };
    const Case cases[] = {
        {"loading.jpg", 3},    {"introCircle.png", 4}, {"introSphereMap.jpg", 3}, {"text1.png", 4},
        {"text2.png", 4},      {"w.jpg", 3},           {"ringDiffuse.jpg", 3},    {"ringNormal.jpg", 3},
        {"opBg.jpg", 4},       {"opFloor.jpg", 3},     {"spill.jpg", 3},          {"greets.jpg", 3},
        {"pollen.png", 4},     {"g1.jpg", 3},          {"cherryTexture.jpg", 3},  {"credits.png", 4},
        {"underworld.jpg", 3}, {"bayFlare.png", 3},    {"particle.png", 4},       {"dirtOverlay.png", 3},
        {"endLogo.png", 4},    {"endLogo2.png", 4},    {"gears.jpg", 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Picture picture = Decode(dataDir + "/" + c.file, c.channels);
        ASSERT_FALSE(picture.pixels.empty()) << stbi_failure_reason();
        EXPECT_GE(std::min(picture.width, picture.height), 64);
        EXPECT_LE(std::max(picture.width, picture.height), 1920);
        unsigned char lo = 255, hi = 0;
        for (unsigned char v : picture.pixels)
            lo = std::min(lo, v), hi = std::max(hi, v);
        EXPECT_GT(hi - lo, 40) << "a flat picture";
        if (c.channels == 4 && std::string(c.file).find(".png") != std::string::npos)
        {
            unsigned char alphaLo = 255, alphaHi = 0;
            for (size_t i = 3; i < picture.pixels.size(); i += 4)
                alphaLo = std::min(alphaLo, picture.pixels[i]),
                alphaHi = std::max(alphaHi, picture.pixels[i]);
            EXPECT_EQ(alphaLo, 0);
            EXPECT_GE(alphaHi, 200);
        }
    }
}

TEST(AssetPictures, CubeFacesAreSquareOfOneSizeAndMeetAtTheirEdges)
{
    const char* names[6] = {"right", "left", "top", "bottom", "back", "front"};
    std::array<Picture, 6> faces;
    for (int i = 0; i < 6; ++i)
    {
        faces[i] = Decode(dataDir + "/blackSphereCube/" + names[i] + ".jpg", 3);
        ASSERT_FALSE(faces[i].pixels.empty()) << names[i];
        EXPECT_EQ(faces[i].width, faces[i].height) << names[i];
        EXPECT_EQ(faces[i].width, faces[0].width) << names[i];
    }
    const int n = faces[0].width;
    auto px = [&](int face, int x, int y, int c)
    { return faces[face].pixels[(static_cast<size_t>(y) * n + x) * 3 + c]; };
    // Mean difference along a shared edge, with the texel order of GL's cube-map faces: +X's right column
    // meets -Z's left column; +X's top row meets +Y's right column, read from the bottom up; +Z's top row
    // meets +Y's bottom row.
    auto edge = [&](auto a, auto b)
    {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(a(i, c) - b(i, c));
        return sum / (n * 3);
    };
    double rightFront = edge([&](int i, int c) { return int(px(0, n - 1, i, c)); },
                             [&](int i, int c) { return int(px(5, 0, i, c)); });
    double rightTop = edge([&](int i, int c) { return int(px(0, i, 0, c)); },
                           [&](int i, int c) { return int(px(2, n - 1, n - 1 - i, c)); });
    double backTop = edge([&](int i, int c) { return int(px(4, i, 0, c)); },
                          [&](int i, int c) { return int(px(2, i, n - 1, c)); });
    double mismatched = edge([&](int i, int c) { return int(px(0, n - 1, i, c)); },
                             [&](int i, int c) { return int(px(5, 0, n - 1 - i, c)); });
    EXPECT_LT(rightFront, 4.0);
    EXPECT_LT(rightTop, 4.0);
    EXPECT_LT(backTop, 4.0);
    EXPECT_GT(mismatched, rightFront * 2) << "the seam test cannot tell edges apart";
}

namespace
{
struct ModelCase
{
    const char* file;
    size_t minVertices;
    float minExtent, maxExtent; // largest side of the bounding box
    bool closed;                // every edge shared by exactly two triangles, which wind outward
};

// Counts triangle edges by position (the importer gives every face corner its own vertex).
bool IsClosed(const aiMesh* mesh)
{
    std::map<std::array<long, 6>, int> edges;
    auto key = [&](unsigned i)
    {
        const aiVector3D& p = mesh->mVertices[i];
        return std::array<long, 3>{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
    };
    for (unsigned f = 0; f < mesh->mNumFaces; ++f)
    {
        const unsigned* index = mesh->mFaces[f].mIndices;
        std::array<std::array<long, 3>, 3> corner = {key(index[0]), key(index[1]), key(index[2])};
        // Triangles collapsed to a line (at a pole, say) cover nothing; they neither open nor close.
        if (corner[0] == corner[1] || corner[1] == corner[2] || corner[2] == corner[0])
            continue;
        for (unsigned k = 0; k < 3; ++k)
        {
            auto a = corner[k], b = corner[(k + 1) % 3];
            if (b < a)
                std::swap(a, b);
            edges[{a[0], a[1], a[2], b[0], b[1], b[2]}]++;
        }
    }
    // Watertight: every edge is shared by an even number of triangles (two, or four where thin parts touch).
    return !edges.empty() &&
           std::all_of(edges.begin(), edges.end(), [](const auto& e) { return e.second % 2 == 0; });
}

// Six times the enclosed volume: positive when the triangles wind counter-clockwise seen from outside.
double SignedVolume(const aiMesh* mesh)
{
    double volume = 0.0;
    for (unsigned f = 0; f < mesh->mNumFaces; ++f)
    {
        const unsigned* index = mesh->mFaces[f].mIndices;
        const aiVector3D &a = mesh->mVertices[index[0]], &b = mesh->mVertices[index[1]],
                         &c = mesh->mVertices[index[2]];
        volume += static_cast<double>(a * (b ^ c));
    }
    return volume;
}
} // namespace

TEST(AssetModels, ImportWithTheShowsFlagsIntoSaneShapes)
{
    const ModelCase cases[] = {
        {"s.qvx", 1000, 1.99f, 2.01f, true},
        {"sh.obj", 1000, 1.9f, 2.1f, true},
        {"s1.obj", 300, 0.3f, 2.0f, true},
        {"s2.obj", 300, 0.3f, 2.0f, true},
        {"s3.obj", 300, 0.3f, 2.0f, true},
        {"s4.obj", 300, 0.3f, 2.0f, true},
        {"s5.obj", 300, 0.3f, 2.0f, true},
        {"ring.obj", 1000, 5.8f, 7.0f, true},
        {"ring2.obj", 1000, 5.8f, 7.0f, true},     // drawn with its far side culled
        {"ring2Glow.obj", 1000, 5.5f, 6.0f, true}, // a thin band inside the ring
        {"tunnel.obj", 1000, 100.0f, 200.0f, false},
        {"halcyon.obj", 1000, 3.0f, 8.0f, true},
        {"hello.obj", 500, 0.8f, 4.0f, true},
        {"cantBeBotheredPlane.obj", 20000, 0.99f, 1.01f, false},
        {"ballerina.obj", 2000, 1.8f, 3.0f, true},
        {"cherryBallerina.obj", 2000, 0.6f, 1.5f, true},
        {"ballerinaClothes.obj", 300, 0.5f, 1.5f, true},
        {"cherryFlowerBranch.obj", 1000, 6.0f, 14.0f, false},
        {"cog.obj", 1000, 0.6f, 1.5f, true},
        {"flower.obj", 100, 0.2f, 1.0f, false},
        {"gears.obj", 1000, 0.6f, 3.0f, false},
        {"flowers.obj", 100, 0.5f, 4.0f, false},
        {"cIn.obj", 100, 0.8f, 3.0f, false},
        {"cOut.obj", 100, 0.8f, 3.0f, false},
    };
    for (const ModelCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(dataDir + "/" + c.file, importFlags);
        ASSERT_TRUE(scene && scene->mFlags != 1 && scene->mRootNode) << importer.GetErrorString();
        ASSERT_GE(scene->mNumMeshes, 1u);
        size_t vertices = 0;
        aiVector3D lo(1e30f), hi(-1e30f);
        for (unsigned m = 0; m < scene->mNumMeshes; ++m)
        {
            const aiMesh* mesh = scene->mMeshes[m];
            vertices += mesh->mNumVertices;
            EXPECT_TRUE(mesh->HasNormals());
            EXPECT_TRUE(mesh->HasTextureCoords(0));
            for (unsigned i = 0; i < mesh->mNumVertices; ++i)
            {
                const aiVector3D& p = mesh->mVertices[i];
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
                lo = aiVector3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                hi = aiVector3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
                EXPECT_NEAR(mesh->mNormals[i].Length(), 1.0f, 0.01f);
            }
            // Triangle meshes get tangents from the importer; the title plane holds points only.
            if (mesh->mPrimitiveTypes == aiPrimitiveType_TRIANGLE)
            {
                EXPECT_TRUE(mesh->HasTangentsAndBitangents());
            }
            if (c.closed)
            {
                EXPECT_TRUE(IsClosed(mesh)) << "the surface has holes";
                // Counter-clockwise seen from outside, so culling back faces leaves the outside intact.
                EXPECT_GT(SignedVolume(mesh), 0.0) << "the triangles wind inward";
            }
        }
        EXPECT_GE(vertices, c.minVertices);
        float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
        EXPECT_GE(extent, c.minExtent);
        EXPECT_LE(extent, c.maxExtent);
    }
}

TEST(AssetModels, TheSphereIsRoundAndThePlaneIsOnePointPerVertex)
{
    Assimp::Importer importer;
    const aiScene* sphere = importer.ReadFile(dataDir + "/s.qvx", importFlags);
    ASSERT_TRUE(sphere && sphere->mNumMeshes == 1);
    const aiMesh* mesh = sphere->mMeshes[0];
    for (unsigned i = 0; i < mesh->mNumVertices; ++i)
        ASSERT_NEAR(mesh->mVertices[i].Length(), 1.0f, 1e-3f);

    Assimp::Importer planeImporter;
    const aiScene* plane = planeImporter.ReadFile(dataDir + "/cantBeBotheredPlane.obj", importFlags);
    ASSERT_TRUE(plane && plane->mNumMeshes == 1);
    const aiMesh* points = plane->mMeshes[0];
    EXPECT_EQ(points->mPrimitiveTypes, static_cast<unsigned>(aiPrimitiveType_POINT));
    EXPECT_EQ(points->mNumFaces, points->mNumVertices);
    // Flipped on import, the top of the plane reads the top row of the title picture (v near 0).
    for (unsigned i = 0; i < points->mNumVertices; ++i)
        if (points->mVertices[i].y > 0.49f)
        {
            ASSERT_LT(points->mTextureCoords[0][i].y, 0.01f);
        }
}

TEST(AssetModels, MaterialPicturesResolveBesideTheModel)
{
    // Models that name a picture must name one that exists; the others name none, so a scene's own
    // binding on unit 0 survives a textured draw.
    const std::map<std::string, std::string> named = {{"cherryBallerina.obj", "cherryTexture.jpg"},
                                                      {"cherryFlowerBranch.obj", "cherryTexture.jpg"},
                                                      {"flower.obj", "cherryTexture.jpg"},
                                                      {"flowers.obj", "cherryTexture.jpg"},
                                                      {"cog.obj", "gears.jpg"},
                                                      {"gears.obj", "gears.jpg"}};
    for (const char* file :
         {"s.qvx", "sh.obj", "s1.obj", "ring.obj", "ring2.obj", "ring2Glow.obj", "tunnel.obj", "halcyon.obj",
          "hello.obj", "cantBeBotheredPlane.obj", "ballerina.obj", "cherryBallerina.obj",
          "cherryFlowerBranch.obj", "flower.obj", "flowers.obj", "cog.obj", "gears.obj"})
    {
        SCOPED_TRACE(file);
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(dataDir + "/" + file, importFlags);
        ASSERT_TRUE(scene && scene->mNumMeshes >= 1);
        const aiMaterial* material = scene->mMaterials[scene->mMeshes[0]->mMaterialIndex];
        auto it = named.find(file);
        if (it == named.end())
        {
            EXPECT_EQ(material->GetTextureCount(aiTextureType_DIFFUSE), 0u);
            continue;
        }
        ASSERT_EQ(material->GetTextureCount(aiTextureType_DIFFUSE), 1u);
        aiString path;
        material->GetTexture(aiTextureType_DIFFUSE, 0, &path);
        EXPECT_EQ(std::string(path.C_Str()), it->second);
        EXPECT_FALSE(Decode(dataDir + "/" + path.C_Str(), 3).pixels.empty());
    }
}
