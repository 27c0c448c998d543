#include "core/Mesh.h"
#include "core/Model.h"
#include "core/Shader.h"
#include "support/FileFixtures.h"
#include "support/GLFixture.h"
#include "support/OutputCapture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace QuillonGL
{
namespace
{

using Testing::CaptureStdout;
using Testing::GLTest;
using Testing::ScratchDir;

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

void WriteFlatPng(const std::string& path, uint8_t r, uint8_t g, uint8_t b)
{
    Testing::WritePng(path, 2, 2, 3, {r, g, b, r, g, b, r, g, b, r, g, b});
}

// Two meshes under two objects that share one diffuse picture; the second also has a bump map, which is
// where normal maps come from. The third object has no texture coordinates and no material.
const char* const twoMeshObj = R"(mtllib scene.mtl
o first
v 0 0 0
v 1 0 0
v 0 1 0
vt 0 0.25
vt 1 0.25
vt 0 1
vn 0 0 1
usemtl shared
f 1/1/1 2/2/1 3/3/1
o second
v 0 0 1
v 1 0 1
v 1 1 1
v 0 1 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
usemtl bumpy
f 4/4/1 5/5/1 6/6/1 7/7/1
o third
v 5 5 5
v 6 5 5
v 5 6 5
usemtl none
f 8 9 10
)";

const char* const twoMeshMtl = R"(newmtl shared
Kd 1 1 1
map_Kd wood.png
newmtl bumpy
Kd 1 1 1
map_Kd wood.png
map_bump bumps.png
newmtl none
Kd 1 1 1
)";

class ModelTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        dir = ScratchDir("model");
        WriteText(dir + "/scene.obj", twoMeshObj);
        WriteText(dir + "/scene.mtl", twoMeshMtl);
        WriteFlatPng(dir + "/wood.png", 200, 120, 40);
        WriteFlatPng(dir + "/bumps.png", 128, 128, 255);
    }
    std::string dir;
};

TEST_F(ModelTest, LoadWalksMeshesSharesTexturesAndKeepsRawCoordinates)
{
    Model model;
    const std::string out = CaptureStdout([&] { model.Load(dir + "/scene.obj"); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(model.directory, dir);
    ASSERT_EQ(model.meshes.size(), 3u);

    const Mesh& first = model.meshes[0];
    ASSERT_EQ(first.vertices.size(), 3u);
    EXPECT_EQ(first.indices, (std::vector<unsigned int>{0, 1, 2}));
    EXPECT_EQ(first.vertices[1].position, glm::vec3(1, 0, 0));
    EXPECT_EQ(first.vertices[1].normal, glm::vec3(0, 0, 1));
    // Texture coordinates arrive flipped: v becomes 1 - v.
    EXPECT_EQ(first.vertices[0].texCoords, glm::vec2(0, 0.75f));
    EXPECT_EQ(first.vertices[2].texCoords, glm::vec2(0, 0));
    EXPECT_NE(first.vertices[0].tangent, glm::vec3(0.0f)) << "tangent space is computed";

    // The quad is triangulated; its vertices stay where the file put them (no node transform, no joining).
    const Mesh& second = model.meshes[1];
    EXPECT_EQ(second.indices.size(), 6u);
    EXPECT_EQ(second.vertices[2].position, glm::vec3(1, 1, 1));

    const Mesh& third = model.meshes[2];
    for (const Vertex& v : third.vertices)
        EXPECT_EQ(v.texCoords, glm::vec2(0.0f));
    EXPECT_TRUE(third.textures.empty());

    // wood.png is loaded once and shared; the bump map becomes the normal map.
    ASSERT_EQ(first.textures.size(), 1u);
    ASSERT_EQ(second.textures.size(), 2u);
    EXPECT_EQ(first.textures[0].type, "texture_diffuse");
    EXPECT_EQ(second.textures[0].id, first.textures[0].id);
    EXPECT_EQ(second.textures[1].type, "texture_normal");
    EXPECT_EQ(second.textures[1].path, "bumps.png");
    ASSERT_EQ(model.loadedTextures.size(), 2u);
    EXPECT_EQ(model.loadedTextures[0].path, "wood.png");
    EXPECT_NE(model.loadedTextures[0].id, model.loadedTextures[1].id);

    // The shared texture really holds the picture, loaded through the model's folder.
    unsigned char texel[3] = {};
    glBindTexture(GL_TEXTURE_2D, first.textures[0].id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 1, GL_RGB, GL_UNSIGNED_BYTE, texel);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(std::vector<int>(texel, texel + 3), (std::vector<int>{200, 120, 40})) << "mip level 1";

    // Each mesh's vertex array carries its element buffer and the 44-byte layout.
    glBindVertexArray(second.vao);
    GLint ebo = 0, stride = 0, offset3 = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &ebo);
    glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    void* pointer = nullptr;
    glGetVertexAttribPointerv(3, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    offset3 = GLint(reinterpret_cast<intptr_t>(pointer));
    glBindVertexArray(0);
    EXPECT_EQ(ebo, GLint(second.ebo));
    EXPECT_EQ(stride, 44);
    EXPECT_EQ(offset3, 32);

    // A second model naming the same file loads its own copy.
    Model other;
    other.Load(dir + "/scene.obj");
    EXPECT_NE(other.loadedTextures[0].id, model.loadedTextures[0].id);
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

// The three meshes span x 0..6, y 0..6, z 0..5; the sphere is centred on that box and reaches the corner
// vertex (0, 0, 0), the one farthest from its centre.
TEST_F(ModelTest, BoundsHoldEveryVertexOfEveryMesh)
{
    Model model;
    CaptureStdout([&] { model.Load(dir + "/scene.obj"); });
    EXPECT_EQ(model.bounds.center, glm::vec3(3.0f, 3.0f, 2.5f));
    EXPECT_FLOAT_EQ(model.bounds.radius, std::sqrt(24.25f));
    for (const Mesh& mesh : model.meshes)
        for (const Vertex& v : mesh.vertices)
            EXPECT_LE(glm::distance(v.position, model.bounds.center), model.bounds.radius);

    Model missing;
    CaptureStdout([&] { missing.Load(dir + "/absent.obj"); });
    EXPECT_EQ(missing.bounds.radius, 0.0f);
}

TEST_F(ModelTest, ParseCacheSharesOneReadAndItsListsButEachModelOwnsItsGLObjects)
{
    const std::string path = dir + "/scene.obj";
    const std::string oneTriangle = "v 0 0 0\nv 2 0 0\nv 0 2 0\nf 1 2 3\n";
    Model first, second, afterwards;
    {
        const ModelParseCache cache;
        first.Load(path);
        // Rewritten while the cache lives: the second load still gets the first parse.
        WriteText(path, oneTriangle);
        second.Load(path);
    }
    ASSERT_EQ(first.meshes.size(), 3u);
    ASSERT_EQ(second.meshes.size(), 3u);
    for (size_t m = 0; m < 3; ++m)
    {
        EXPECT_EQ(second.meshes[m].indices, first.meshes[m].indices);
        ASSERT_EQ(second.meshes[m].vertices.size(), first.meshes[m].vertices.size());
        for (size_t v = 0; v < first.meshes[m].vertices.size(); ++v)
            EXPECT_EQ(second.meshes[m].vertices[v].position, first.meshes[m].vertices[v].position);
        // One parse is held once, however many models hold it.
        EXPECT_EQ(second.meshes[m].vertices.data(), first.meshes[m].vertices.data());
        EXPECT_EQ(second.meshes[m].indices.data(), first.meshes[m].indices.data());
        EXPECT_NE(second.meshes[m].vao, first.meshes[m].vao);
        EXPECT_NE(second.meshes[m].vbo, first.meshes[m].vbo);
    }
    ASSERT_EQ(second.loadedTextures.size(), 2u);
    EXPECT_NE(second.loadedTextures[0].id, first.loadedTextures[0].id);
    EXPECT_EQ(second.meshes[1].textures[1].type, "texture_normal");
    // And so is a copy (a scene kept for seeking holds one of every model).
    const Model copy = second;
    EXPECT_EQ(copy.meshes[2].vertices.data(), first.meshes[2].vertices.data());
    EXPECT_EQ(copy.meshes[2].indices, first.meshes[2].indices);

    // Once the cache is gone the file is read afresh.
    afterwards.Load(path);
    ASSERT_EQ(afterwards.meshes.size(), 1u);
    EXPECT_EQ(afterwards.meshes[0].vertices[1].position, glm::vec3(2, 0, 0));
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

TEST_F(ModelTest, FailedImportPrintsOneLineAndLeavesTheModelAsItWas)
{
    const std::string junk = dir + "/junk.qvx";
    {
        std::ofstream out(junk, std::ios::binary);
        for (int i = 0; i < 256; ++i)
            out.put(char((i * 37) ^ 0xA5));
    }
    const std::string truncatedObj = dir + "/truncated.obj";
    WriteText(truncatedObj, std::string(twoMeshObj).substr(0, 40));

    for (const std::string& path : {dir + "/absent.obj", junk})
    {
        SCOPED_TRACE(path);
        Model model;
        model.directory = "unchanged";
        const std::string out = CaptureStdout([&] { model.Load(path); });
        EXPECT_EQ(out.rfind("ERROR::ASSIMP:: ", 0), 0u) << out;
        EXPECT_GT(out.size(), std::string("ERROR::ASSIMP:: \n").size()) << "the importer's reason follows";
        EXPECT_EQ(out.find('\n'), out.size() - 1) << "exactly one line";
        EXPECT_TRUE(model.meshes.empty());
        EXPECT_EQ(model.directory, "unchanged");
        // Drawing an empty model draws nothing and is harmless.
        Shader none;
        model.Draw(none, true);
    }

    // A truncated file either fails the same way or yields what it still holds; it never crashes.
    Model partial;
    const std::string out = CaptureStdout([&] { partial.Load(truncatedObj); });
    EXPECT_TRUE(out.empty() || out.rfind("ERROR::ASSIMP:: ", 0) == 0) << out;
    Testing::FirstGLError();
}

const char* const quadVertex = R"(#version 430 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
out vec2 uv;
void main() { uv = aUv; gl_Position = vec4(aPos.xy * 1.6 - 0.8, 0.0, 1.0); }
)";

// Every sampler contributes, so the compiler keeps all four.
const char* const fourSamplerFragment = R"(#version 430 core
in vec2 uv;
out vec4 FragColor;
uniform sampler2D texture_diffuse1;
uniform sampler2D texture_diffuse2;
uniform sampler2D texture_specular1;
uniform sampler2D texture_normal1;
void main()
{
    FragColor = texture(texture_diffuse1, uv) * 0.25 + texture(texture_diffuse2, uv) * 0.25 +
                texture(texture_specular1, uv) * 0.25 + texture(texture_normal1, uv) * 0.25;
}
)";

GLuint FlatTexture(unsigned char r, unsigned char g, unsigned char b)
{
    const unsigned char pixel[4] = {r, g, b, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

GLint SamplerUnit(GLuint program, const char* name)
{
    GLint unit = -1;
    glGetUniformiv(program, glGetUniformLocation(program, name), &unit);
    return unit;
}

GLint ActiveUnit()
{
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    return unit - GL_TEXTURE0;
}

GLint BoundOnUnit(int unit)
{
    glActiveTexture(GL_TEXTURE0 + GLenum(unit));
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
}

TEST_F(ModelTest, TexturedDrawNamesSamplersByTypeAndUnitInTextureOrder)
{
    const std::string shaderDir = ScratchDir("model-shader");
    WriteText(shaderDir + "/q.vs", quadVertex);
    WriteText(shaderDir + "/q.fs", fourSamplerFragment);
    const Shader shader((shaderDir + "/q.vs").c_str(), (shaderDir + "/q.fs").c_str());

    // A quad over the middle of the viewport with textures diffuse, diffuse,
    // specular, normal whose colours add up to a known grey.
    std::vector<Vertex> vertices = {{{0, 0, 0}, {0, 0, 1}, {0, 0}, {1, 0, 0}},
                                    {{1, 0, 0}, {0, 0, 1}, {1, 0}, {1, 0, 0}},
                                    {{1, 1, 0}, {0, 0, 1}, {1, 1}, {1, 0, 0}},
                                    {{0, 1, 0}, {0, 0, 1}, {0, 1}, {1, 0, 0}}};
    std::vector<MeshTexture> textures(4);
    const char* types[] = {"texture_diffuse", "texture_diffuse", "texture_specular", "texture_normal"};
    const unsigned char reds[] = {255, 0, 0, 0};
    const unsigned char greens[] = {0, 255, 0, 0};
    const unsigned char blues[] = {0, 0, 255, 255};
    for (int i = 0; i < 4; ++i)
    {
        textures[i].id = FlatTexture(reds[i], greens[i], blues[i]);
        textures[i].type = types[i];
    }
    Mesh mesh(vertices, std::vector<unsigned int>{0, 1, 2, 0, 2, 3}, textures);

    glUseProgram(shader.ID);
    for (const char* name : {"texture_diffuse1", "texture_diffuse2", "texture_specular1", "texture_normal1"})
        glUniform1i(glGetUniformLocation(shader.ID, name), 9);

    // Without textures nothing is set or bound and the active unit stays the caller's.
    glActiveTexture(GL_TEXTURE5);
    mesh.Draw(shader, false);
    EXPECT_EQ(ActiveUnit(), 5);
    EXPECT_EQ(SamplerUnit(shader.ID, "texture_diffuse1"), 9);
    for (int unit = 0; unit < 4; ++unit)
        EXPECT_EQ(BoundOnUnit(unit), 0);

    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    mesh.Draw(shader, true);
    EXPECT_EQ(SamplerUnit(shader.ID, "texture_diffuse1"), 0);
    EXPECT_EQ(SamplerUnit(shader.ID, "texture_diffuse2"), 1);
    EXPECT_EQ(SamplerUnit(shader.ID, "texture_specular1"), 2);
    EXPECT_EQ(SamplerUnit(shader.ID, "texture_normal1"), 3);
    EXPECT_EQ(ActiveUnit(), 3) << "the last texture's unit stays active";
    // Each texture was bound on its unit during the draw (the picture sums all four) and unbound after.
    const auto pixel = Testing::ReadPixels(160, 90, 1, 1);
    EXPECT_NEAR(pixel[0], 64, 1);
    EXPECT_NEAR(pixel[1], 64, 1);
    EXPECT_NEAR(pixel[2], 128, 1);
    for (int unit = 0; unit < 4; ++unit)
        EXPECT_EQ(BoundOnUnit(unit), 0);
    glUseProgram(0);
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

// In points mode every index becomes one point, shared vertices included: count the fragments drawn.
TEST_F(ModelTest, PointsModeDrawsOnePointPerIndex)
{
    const std::string shaderDir = ScratchDir("model-points");
    WriteText(shaderDir + "/p.vs", quadVertex);
    WriteText(shaderDir + "/p.fs",
              "#version 430 core\nin vec2 uv;\nout vec4 c;\nvoid main() { c = vec4(1); }\n");
    const Shader shader((shaderDir + "/p.vs").c_str(), (shaderDir + "/p.fs").c_str());

    Model model;
    model.Load(dir + "/scene.obj");
    ASSERT_EQ(model.meshes.size(), 3u);
    // Keep only the quad (6 indices over 4 vertices), placed inside the viewport.
    model.meshes.erase(model.meshes.begin());
    model.meshes.pop_back();

    glUseProgram(shader.ID);
    glDisable(GL_DEPTH_TEST);
    glPointSize(1.0f);
    GLuint query = 0;
    glGenQueries(1, &query);
    const struct
    {
        bool points;
        bool (*check)(GLuint samples);
    } cases[] = {{true, [](GLuint samples) { return samples == 6; }},
                 {false, [](GLuint samples) { return samples > 1000; }}};
    for (const auto& c : cases)
    {
        model.drawAsPoints = c.points;
        glBeginQuery(GL_SAMPLES_PASSED, query);
        model.Draw(shader, false);
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint samples = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
        EXPECT_TRUE(c.check(samples)) << (c.points ? "points: " : "triangles: ") << samples;
        EXPECT_EQ(model.meshes[0].drawAsPoints, c.points) << "the model's flag is copied into each mesh";
    }
    glDeleteQueries(1, &query);
    glUseProgram(0);
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

} // namespace
} // namespace QuillonGL
