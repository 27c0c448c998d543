/*
 * Checks that each SetUniform overload writes an int, float, vec2, vec3, vec4 or mat4 into a
 * linked program, and that names the program lacks are ignored without a GL error. The helpers
 * here compile and link a small shader pair, which the test makes current and writes through
 * SetUniform. It then reads every value back with glGetUniform* and compares it with what was
 * sent.
 */
#include "core/Uniforms.h"
#include "support/GLFixture.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

namespace QuillonGL
{
namespace
{

using UniformsTest = Testing::GLTest;

// Returns the stage's name without checking its compile status; a stage that fails to compile
// shows up as the link-status assertion in the test.
GLuint CompileStage(GLenum type, const char* text)
{
    const GLuint stage = glCreateShader(type);
    glShaderSource(stage, 1, &text, nullptr);
    glCompileShader(stage);
    return stage;
}

// Every uniform feeds the output, so none is optimised away.
GLuint BuildProgram()
{
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, R"(#version 430 core
uniform int i; uniform float f; uniform vec2 v2; uniform vec3 v3; uniform vec4 v4; uniform mat4 m;
void main() { gl_Position = m * vec4(v3, 1.0) + v4 + vec4(v2, f, float(i)); })");
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, R"(#version 430 core
out vec4 colour; void main() { colour = vec4(1.0); })");
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting the stages after linking only flags them, since they are still attached; the linked
    // program keeps working.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// Reads a float uniform back into any glm vector or matrix type; T(0.0f) zero-fills it first, so a
// read that writes nothing leaves zeros to compare.
template <typename T> T ReadFloats(GLuint program, const char* name)
{
    T value(0.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), glm::value_ptr(value));
    return value;
}

// Each overload lands in its own uniform with the type the shader declares, matrices untransposed; a
// name the program lacks changes nothing and raises no GL error.
TEST_F(UniformsTest, EachTypeReachesItsUniformAndMissingNamesAreIgnored)
{
    const GLuint program = BuildProgram();
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE);
    glUseProgram(program);

    glm::mat4 m(0.0f);
    // Fills the entries with 1 to 16 column by column, so m[1][0] = 5 while m[0][1] = 2.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[c][r] = static_cast<float>(c * 4 + r + 1); // not symmetric, so a transpose shows
    SetUniform(program, "i", 7);
    SetUniform(program, "f", 2.5f);
    SetUniform(program, "v2", glm::vec2(1.0f, -2.0f));
    SetUniform(program, "v3", glm::vec3(3.0f, 4.0f, 5.0f));
    SetUniform(program, "v4", glm::vec4(6.0f, 7.0f, 8.0f, 9.0f));
    SetUniform(program, "m", m);
    // Checked before the absent names are tried, so an error here belongs to the real uniforms and
    // not to the misses.
    EXPECT_EQ(Testing::FirstGLError(), 0u);

    // A plain miss, "I", which differs from "i" only in case (GLSL names are case-sensitive), and
    // the empty string; each is tried with every overload.
    for (const char* absent : {"missing", "I", ""})
    {
        SetUniform(program, absent, 1);
        SetUniform(program, absent, 1.0f);
        SetUniform(program, absent, glm::vec2(1.0f));
        SetUniform(program, absent, glm::vec3(1.0f));
        SetUniform(program, absent, glm::vec4(1.0f));
        SetUniform(program, absent, glm::mat4(1.0f));
    }
    EXPECT_EQ(Testing::FirstGLError(), 0u);

    GLint i = 0;
    glGetUniformiv(program, glGetUniformLocation(program, "i"), &i);
    EXPECT_EQ(i, 7);
    GLfloat f = 0.0f;
    glGetUniformfv(program, glGetUniformLocation(program, "f"), &f);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(ReadFloats<glm::vec2>(program, "v2"), glm::vec2(1.0f, -2.0f));
    EXPECT_EQ(ReadFloats<glm::vec3>(program, "v3"), glm::vec3(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(ReadFloats<glm::vec4>(program, "v4"), glm::vec4(6.0f, 7.0f, 8.0f, 9.0f));
    // mat4 equality compares all 16 entries, so an upload that swapped rows and columns fails
    // here.
    EXPECT_EQ(ReadFloats<glm::mat4>(program, "m"), m);

    glUseProgram(0);
    glDeleteProgram(program);
}

} // namespace
} // namespace QuillonGL
