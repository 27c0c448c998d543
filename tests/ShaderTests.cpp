#include "core/Shader.h"
#include "support/GLFixture.h"
#include "support/OutputCapture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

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

const char* const validVertex = "#version 430 core\n"
                                "layout(location = 0) in vec3 aPos;\n"
                                "void main() { gl_Position = vec4(aPos, 1.0); }\n";
const char* const validFragment = "#version 430 core\n"
                                  "out vec4 FragColor;\n"
                                  "uniform vec4 color;\n"
                                  "void main() { FragColor = color; }\n";
const char* const brokenFragment = "#version 430 core\n"
                                   "out vec4 FragColor;\n"
                                   "void main() { FragColor = undeclaredThing; }\n";
const std::string closingBar = "\n| -- --------------------------------------------------- -- |\n";

std::string WriteFile(const std::string& dir, const std::string& name, const std::string& text)
{
    const std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// What the driver itself says about a shader compiled from `source`, taken independently of Shader.
std::string CompileLog(GLenum stage, const std::string& source)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

std::string LinkLog(GLuint program)
{
    std::vector<char> log(1024, '\0');
    glGetProgramInfoLog(program, 1024, nullptr, log.data());
    return log.data();
}

std::string CompileReport(const std::string& type, const std::string& log)
{
    return "| ERROR::::SHADER-COMPILATION-ERROR of type: " + type + "|\n" + log + closingBar;
}

std::string LinkReport(const std::string& log)
{
    return "| ERROR::::PROGRAM-LINKING-ERROR of type: PROGRAM|\n" + log + closingBar;
}

GLint LinkStatus(GLuint program)
{
    GLint status = -1;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status;
}

using ShaderTest = GLTest;

TEST_F(ShaderTest, ValidFilesLinkSilentlyAndDrawWithTheProgram)
{
    const std::string dir = ScratchDir("shader-valid");
    const std::string vs = WriteFile(dir, "a.vs", validVertex);
    const std::string fs = WriteFile(dir, "a.fs", validFragment);

    Shader shader;
    const std::string out = CaptureStdout([&] { shader = Shader(vs.c_str(), fs.c_str()); });
    EXPECT_EQ(out, "");
    ASSERT_NE(shader.ID, 0u);
    EXPECT_EQ(LinkStatus(shader.ID), GL_TRUE);

    // The stage objects are released once linked (flagged for deletion while still attached).
    GLuint attached[2] = {};
    GLsizei count = 0;
    glGetAttachedShaders(shader.ID, 2, &count, attached);
    ASSERT_EQ(count, 2);
    for (GLuint stage : attached)
    {
        GLint deleted = GL_FALSE;
        glGetShaderiv(stage, GL_DELETE_STATUS, &deleted);
        EXPECT_EQ(deleted, GL_TRUE);
    }

    // The program really draws: a full-screen triangle in the uniform's colour.
    const float triangle[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(shader.ID);
    glUniform4f(glGetUniformLocation(shader.ID, "color"), 0.0f, 1.0f, 0.0f, 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    const auto pixel = Testing::ReadPixels(160, 90, 1, 1);
    EXPECT_EQ(pixel, (std::vector<uint8_t>{0, 255, 0, 255}));
    glUseProgram(0);
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

// A missing file, whichever of the two, means neither text is used: both stages compile from empty text.
TEST_F(ShaderTest, UnreadableFilePrintsTheReadMessageThenAllThreeReports)
{
    const std::string dir = ScratchDir("shader-missing");
    const std::string vs = WriteFile(dir, "a.vs", validVertex);
    const std::string fs = WriteFile(dir, "a.fs", validFragment);
    const std::string missing = dir + "/absent.fs";
    const std::string emptyVertexLog = CompileLog(GL_VERTEX_SHADER, "");
    const std::string emptyFragmentLog = CompileLog(GL_FRAGMENT_SHADER, "");

    const struct
    {
        std::string vertex, fragment;
    } cases[] = {{vs, missing}, {missing, fs}, {missing, missing}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.vertex + " + " + c.fragment);
        Shader shader;
        const std::string out = CaptureStdout([&] { shader = Shader(c.vertex.c_str(), c.fragment.c_str()); });
        ASSERT_NE(shader.ID, 0u);
        EXPECT_EQ(LinkStatus(shader.ID), GL_FALSE);
        EXPECT_EQ(out, "ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ\n" +
                           CompileReport("VERTEX", emptyVertexLog) +
                           CompileReport("FRAGMENT", emptyFragmentLog) + LinkReport(LinkLog(shader.ID)));
    }
}

TEST_F(ShaderTest, CompileErrorInOneStageReportsThatStageAndTheLink)
{
    const std::string dir = ScratchDir("shader-broken");
    const std::string vs = WriteFile(dir, "a.vs", validVertex);
    const std::string fs = WriteFile(dir, "a.fs", brokenFragment);
    const std::string fragmentLog = CompileLog(GL_FRAGMENT_SHADER, brokenFragment);
    ASSERT_FALSE(fragmentLog.empty());

    Shader shader;
    const std::string out = CaptureStdout([&] { shader = Shader(vs.c_str(), fs.c_str()); });
    ASSERT_NE(shader.ID, 0u);
    EXPECT_EQ(out, CompileReport("FRAGMENT", fragmentLog) + LinkReport(LinkLog(shader.ID)));
}

TEST_F(ShaderTest, LongCompileLogIsCutTo1023Characters)
{
    std::string source = "#version 430 core\nvoid main() {\n";
    for (int i = 0; i < 200; ++i)
        source += "  undefinedName" + std::to_string(i) + " = 1.0;\n";
    source += "}\n";
    const std::string fullLog = CompileLog(GL_VERTEX_SHADER, source);
    ASSERT_GT(fullLog.size(), 1023u) << "the fixture must make the driver write a long log";

    const std::string dir = ScratchDir("shader-long-log");
    const std::string vs = WriteFile(dir, "a.vs", source);
    const std::string fs = WriteFile(dir, "a.fs", validFragment);
    Shader shader;
    const std::string out = CaptureStdout([&] { shader = Shader(vs.c_str(), fs.c_str()); });
    const std::string expectedStart = CompileReport("VERTEX", fullLog.substr(0, 1023));
    EXPECT_EQ(out.substr(0, expectedStart.size()), expectedStart);
    EXPECT_EQ(out.substr(expectedStart.size()), LinkReport(LinkLog(shader.ID)));
}

} // namespace
} // namespace QuillonGL
