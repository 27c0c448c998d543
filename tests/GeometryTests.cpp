/*
 * Reads back from GL what UnitQuad, ScreenQuad and TubeMesh store in their vertex arrays and
 * buffers, and compares it with fixed tables. The checks cover the vertex floats, each attribute's
 * size, stride and byte offset, and which bindings are left at 0 after building. Small helpers
 * query one attribute's layout through its vertex array, a buffer's whole contents as floats, and
 * a current binding. The tube tests also check that later updates write into the built buffer in
 * place, never beyond the size it was built with, and that building twice replaces both objects.
 */
#include "core/ScreenQuad.h"
#include "core/TubeMesh.h"
#include "core/UnitQuad.h"
#include "support/GLFixture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace QuillonGL
{
namespace
{

using Testing::GLTest;

// The fields are GLint so glGetVertexAttribiv can fill them directly. offset holds the attribute
// pointer value, which for a buffer-backed attribute is a byte offset. The defaulted == and the
// printer below let EXPECT_EQ compare and show whole layouts.
struct Attribute
{
    GLint enabled, size, stride;
    intptr_t offset;
    bool operator==(const Attribute&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Attribute& a)
{
    return out << "{enabled " << a.enabled << ", size " << a.size << ", stride " << a.stride << ", offset "
               << a.offset << "}";
}

// The layout a vertex array records for one attribute.
Attribute AttributeOf(GLuint vao, GLuint index)
{
    // Attribute queries read the currently bound vertex array, so it is bound for them and unbound
    // after. A disabled index reports GL's defaults (size 4, stride 0, offset 0), which the "has
    // no" cases expect.
    glBindVertexArray(vao);
    Attribute a{};
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
    void* pointer = nullptr;
    glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    a.offset = reinterpret_cast<intptr_t>(pointer);
    glBindVertexArray(0);
    return a;
}

std::vector<float> BufferContents(GLuint vbo)
{
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    GLint size = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    // The byte size divided by 4 gives the float count; whatever the buffer holds is read as
    // floats.
    std::vector<float> data(size_t(size) / sizeof(float));
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, size, data.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return data;
}

GLint Bound(GLenum binding)
{
    // Starts at -1 so a query that writes nothing cannot pass an expectation of 0.
    GLint value = -1;
    glGetIntegerv(binding, &value);
    return value;
}

using GeometryTest = GLTest;

TEST_F(GeometryTest, QuadsHoldTheirVertexTablesAndLayouts)
{
    UnitQuad unit;
    unit.Build();
    EXPECT_EQ(Bound(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_EQ(Bound(GL_ARRAY_BUFFER_BINDING), 0);
    ScreenQuad screen;
    screen.Build();
    EXPECT_EQ(Bound(GL_VERTEX_ARRAY_BINDING), 0); // the screen quad leaves only its vertex array unbound

    // Six vertices of 8 floats (position, normal 0,0,1, uv) forming two triangles over -1..1. The
    // screen table below has six vertices of 4 floats (position, uv).
    const std::vector<float> unitVertices = {
        -1, -1, 0, 0, 0, 1, 0, 0, 1,  -1, 0, 0, 0, 1, 1, 0, 1,  1,  0, 0, 0, 1, 1, 1,
        1,  1,  0, 0, 0, 1, 1, 1, -1, 1,  0, 0, 0, 1, 0, 1, -1, -1, 0, 0, 0, 1, 0, 0,
    };
    const std::vector<float> screenVertices = {-1, 1, 0, 1, -1, -1, 0, 0, 1, -1, 1, 0,
                                               -1, 1, 0, 1, 1,  -1, 1, 0, 1, 1,  1, 1};
    EXPECT_EQ(BufferContents(unit.vbo), unitVertices);
    EXPECT_EQ(BufferContents(screen.vbo), screenVertices);

    const struct
    {
        const char* name;
        GLuint vao;
        GLuint index;
        Attribute expected;
    } cases[] = {
        {"unit position", unit.vao, 0, {1, 3, 32, 0}},
        {"unit normal", unit.vao, 1, {1, 3, 32, 12}},
        {"unit uv", unit.vao, 2, {1, 2, 32, 24}},
        {"unit has no tangent", unit.vao, 3, {0, 4, 0, 0}},
        {"screen position", screen.vao, 0, {1, 2, 16, 0}},
        {"screen uv", screen.vao, 1, {1, 2, 16, 8}},
        {"screen has no third", screen.vao, 2, {0, 4, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttributeOf(c.vao, c.index), c.expected) << c.name;
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

TEST_F(GeometryTest, TubeBufferKeepsItsBuiltSizeAndTheShiftedThirdAttribute)
{
    TubeMesh tube;
    tube.sides = 5.0f;
    tube.window = 4; // two steps: 20 vertices
    tube.GenerateDefaultPath(0.0f);
    tube.Rebuild();
    ASSERT_EQ(tube.vertices.size(), 20u);
    tube.Build();
    EXPECT_EQ(Bound(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_EQ(Bound(GL_ARRAY_BUFFER_BINDING), 0);
    EXPECT_EQ(AttributeOf(tube.vao, 0), (Attribute{1, 3, 32, 0}));
    EXPECT_EQ(AttributeOf(tube.vao, 1), (Attribute{1, 3, 32, 12}));
    // The third attribute starts at byte 20, not 24 as in the unit quad, so it reads floats 5 and
    // 6 of each 8-float vertex.
    EXPECT_EQ(AttributeOf(tube.vao, 2), (Attribute{1, 2, 32, 20}));
    const auto asFloats = [](const std::vector<TubeVertex>& v)
    {
        // TubeVertex is read as 8 consecutive floats starting at the first position, matching the
        // 32-byte stride.
        const float* first = &v.front().position.x;
        return std::vector<float>(first, first + v.size() * 8);
    };
    EXPECT_EQ(BufferContents(tube.vbo), asFloats(tube.vertices));

    // A later frame's vertices replace the contents in place.
    tube.GenerateDefaultPath(0.7f);
    tube.Rebuild();
    const GLuint vbo = tube.vbo;
    tube.UpdateBuffer();
    // An unchanged name shows the existing store was rewritten rather than a new buffer made.
    EXPECT_EQ(tube.vbo, vbo);
    EXPECT_EQ(BufferContents(tube.vbo), asFloats(tube.vertices));
    EXPECT_EQ(Bound(GL_ARRAY_BUFFER_BINDING), 0);

    // More vertices than the buffer was built for: only the first 20 are copied, nothing beyond.
    tube.window = 6;
    tube.GenerateDefaultPath(1.3f);
    tube.Rebuild();
    ASSERT_EQ(tube.vertices.size(), 40u);
    tube.UpdateBuffer();
    EXPECT_EQ(BufferContents(tube.vbo), asFloats({tube.vertices.begin(), tube.vertices.begin() + 20}));

    // Fewer vertices overwrite only their share.
    const std::vector<float> before = BufferContents(tube.vbo);
    // Rebuilding from the last path with window 3 gives 10 vertices (80 floats). These overwrite
    // the front of the store while floats 80 to 159 keep their previous values, which expected
    // appends.
    tube.window = 3;
    tube.Rebuild();
    ASSERT_EQ(tube.vertices.size(), 10u);
    tube.UpdateBuffer();
    std::vector<float> expected = asFloats(tube.vertices);
    expected.insert(expected.end(), before.begin() + 80, before.end());
    EXPECT_EQ(BufferContents(tube.vbo), expected);
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

// Building again (a tube that outgrew its buffer, an owner initialised twice) replaces the vertex array and
// buffer instead of leaking them, and the new pair is complete.
TEST_F(GeometryTest, BuildingAgainReleasesTheObjectsItReplaces)
{
    UnitQuad unit;
    ScreenQuad screen;
    TubeMesh tube;
    tube.window = 4;
    tube.GenerateDefaultPath(0.0f);
    tube.Rebuild();
    const struct
    {
        const char* name;
        std::function<void()> build;
        // These are references to the members, so each check reads the names the latest Build
        // left. Float counts are 6 x 8, 6 x 4, and 16 tube vertices x 8.
        const GLuint& vao;
        const GLuint& vbo;
        size_t floats;
    } cases[] = {
        {"unit quad", [&] { unit.Build(); }, unit.vao, unit.vbo, 48},
        {"screen quad", [&] { screen.Build(); }, screen.vao, screen.vbo, 24},
        {"tube", [&] { tube.Build(); }, tube.vao, tube.vbo, 16 * 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.build();
        // Names are taken after a first build so the second build has objects to replace.
        const GLuint oldVao = c.vao;
        const GLuint oldVbo = c.vbo;
        c.build();
        // A released name may be handed out again at once; otherwise it must be gone.
        EXPECT_TRUE(oldVao == c.vao || !glIsVertexArray(oldVao));
        EXPECT_TRUE(oldVbo == c.vbo || !glIsBuffer(oldVbo));
        EXPECT_TRUE(glIsVertexArray(c.vao));
        EXPECT_EQ(BufferContents(c.vbo).size(), c.floats);
        EXPECT_EQ(AttributeOf(c.vao, 0).enabled, 1);
    }
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

} // namespace
} // namespace QuillonGL
