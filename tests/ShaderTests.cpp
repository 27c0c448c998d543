/*
 * Tests that build GL programs from shader files written to scratch folders and compare what
 * Shader prints on standard output with reports assembled from the driver's own compile and link
 * logs, which CompileLog and LinkLog fetch through raw GL calls. Programs that build are also
 * checked by drawing a full-screen triangle and reading back one pixel. A reload test drives the
 * process-wide ShaderRegistry through a broken and then a fixed rewrite of one fragment file,
 * checking the printed messages, the kept program and the uniforms carried over. The dialect tests
 * check the header AsGLSLES300 writes and run every shader under data/Shaders through
 * glslangValidator; they are plain tests that use no GL context, unlike the GLTest ones.
 */
#include "core/Shader.h"
#include "core/ShaderRegistry.h"
#include "platform/ShaderDialect.h"
#include "support/ChildProcess.h"
#include "support/GLFixture.h"
#include "support/OutputCapture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace QuillonGL
{
namespace
{

using Testing::CaptureStdout;
using Testing::GLTest;
using Testing::ScratchDir;

// Minimal vertex stage reading attribute 0, the attribute FullScreenTriangle feeds.
const char* const validVertex = "#version 430 core\n"
                                "layout(location = 0) in vec3 aPos;\n"
                                "void main() { gl_Position = vec4(aPos, 1.0); }\n";
// One uniform, `color`, so the pixel read back after a draw equals whatever colour the test sets.
const char* const validFragment = "#version 430 core\n"
                                  "out vec4 FragColor;\n"
                                  "uniform vec4 color;\n"
                                  "void main() { FragColor = color; }\n";
const char* const brokenFragment = "#version 430 core\n"
                                   "out vec4 FragColor;\n"
                                   "void main() { FragColor = undeclaredThing; }\n";
// Trailer that Shader prints after each report; the expected strings below are built to match the
// output byte for byte.
const std::string closingBar = "\n| -- --------------------------------------------------- -- |\n";

// The temporary stream is flushed and closed at the end of its full expression, so the file is
// complete before the returned path is used.
std::string WriteFile(const std::string& dir, const std::string& name, const std::string& text)
{
    const std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// What the driver itself says about a shader compiled from `source`, taken independently of Shader.
std::string CompileLog(GLenum stage, const std::string& source)
{
    // Compiles through raw GL so the expected reports do not depend on the code under test.
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one character, so data() points at a buffer even when the driver reports a length
    // of 0 for an empty log.
    std::string log(size_t(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    // The reported length counts the terminating null; cutting at the first null drops it, e.g. a
    // length of 5 holding "abcd\0" gives "abcd".
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

std::string LinkLog(GLuint program)
{
    // Takes at most 1023 characters plus the terminator; returning data() stops the string at the
    // first null.
    std::vector<char> log(1024, '\0');
    glGetProgramInfoLog(program, 1024, nullptr, log.data());
    return log.data();
}

std::string CompileReport(const std::string& type, const std::string& log)
{
    // The exact block Shader prints for a failed stage, with type "VERTEX" or "FRAGMENT".
    return "| ERROR::::SHADER-COMPILATION-ERROR of type: " + type + "|\n" + log + closingBar;
}

std::string LinkReport(const std::string& log)
{
    return "| ERROR::::PROGRAM-LINKING-ERROR of type: PROGRAM|\n" + log + closingBar;
}

GLint LinkStatus(GLuint program)
{
    // Starts at -1 so a query that writes nothing cannot be mistaken for GL_FALSE (0) or GL_TRUE.
    GLint status = -1;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status;
}

using ShaderTest = GLTest;

// A triangle covering the whole viewport at attribute 0, bound while it lives.
class FullScreenTriangle
{
public:
    FullScreenTriangle()
    {
        // Corners (-1,-1), (3,-1) and (-1,3): one oversized triangle whose inner part covers the
        // whole [-1,1] square, so every pixel is drawn.
        const float corners[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // Stride 12 is three floats per vertex, and attribute 0 matches the `aPos` location of
        // validVertex.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    }
    ~FullScreenTriangle()
    {
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
    }

private:
    GLuint vao = 0, vbo = 0;
};

TEST_F(ShaderTest, ValidFilesLinkSilentlyAndDrawWithTheProgram)
{
    const std::string dir = ScratchDir("shader-valid");
    const std::string vs = WriteFile(dir, "a.vs", validVertex);
    const std::string fs = WriteFile(dir, "a.fs", validFragment);

    Shader shader;
    // Built inside the capture so anything Shader prints is caught; a clean build must print
    // nothing at all.
    const std::string out = CaptureStdout([&] { shader = Shader(vs.c_str(), fs.c_str()); });
    EXPECT_EQ(out, "");
    ASSERT_NE(shader.ID, 0u);
    EXPECT_EQ(LinkStatus(shader.ID), GL_TRUE);

    // The stage objects are released once linked (flagged for deletion while still attached).
    GLuint attached[2] = {};
    GLsizei count = 0;
    // A delete status of true on both attached stages means they were deleted while attached and
    // go away with the program.
    glGetAttachedShaders(shader.ID, 2, &count, attached);
    ASSERT_EQ(count, 2);
    for (GLuint stage : attached)
    {
        GLint deleted = GL_FALSE;
        glGetShaderiv(stage, GL_DELETE_STATUS, &deleted);
        EXPECT_EQ(deleted, GL_TRUE);
    }

    // The program really draws: a full-screen triangle in the uniform's colour.
    const FullScreenTriangle triangle;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(shader.ID);
    glUniform4f(glGetUniformLocation(shader.ID, "color"), 0.0f, 1.0f, 0.0f, 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The triangle covers the viewport, so this pixel must hold the uniform's green at full alpha.
    const auto pixel = Testing::ReadPixels(160, 90, 1, 1);
    EXPECT_EQ(pixel, (std::vector<uint8_t>{0, 255, 0, 255}));
    glUseProgram(0);
    glBindVertexArray(0);
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

// A missing file, whichever of the two, means neither text is used: both stages compile from empty text.
TEST_F(ShaderTest, UnreadableFilePrintsTheReadMessageThenAllThreeReports)
{
    const std::string dir = ScratchDir("shader-missing");
    const std::string vs = WriteFile(dir, "a.vs", validVertex);
    const std::string fs = WriteFile(dir, "a.fs", validFragment);
    const std::string missing = dir + "/absent.fs";
    // The expected reports contain whatever the driver says about empty text, so those logs are
    // taken from the driver first.
    const std::string emptyVertexLog = CompileLog(GL_VERTEX_SHADER, "");
    const std::string emptyFragmentLog = CompileLog(GL_FRAGMENT_SHADER, "");

    const struct
    {
        std::string vertex, fragment;
    } cases[] = {{vs, missing}, {missing, fs}, {missing, missing}};
    // Either path missing, or both: the output is always the read message, then the vertex,
    // fragment and link reports in that order.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.vertex + " + " + c.fragment);
        Shader shader;
        const std::string out = CaptureStdout([&] { shader = Shader(c.vertex.c_str(), c.fragment.c_str()); });
        ASSERT_NE(shader.ID, 0u);
        // The program object exists (non-zero ID) but failed to link.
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
    // An empty driver log would let the comparison pass without showing that the log is printed.
    ASSERT_FALSE(fragmentLog.empty());

    Shader shader;
    const std::string out = CaptureStdout([&] { shader = Shader(vs.c_str(), fs.c_str()); });
    ASSERT_NE(shader.ID, 0u);
    // The valid vertex stage prints nothing, so only the fragment report precedes the link report.
    EXPECT_EQ(out, CompileReport("FRAGMENT", fragmentLog) + LinkReport(LinkLog(shader.ID)));
}

TEST_F(ShaderTest, LongCompileLogIsCutTo1023Characters)
{
    std::string source = "#version 430 core\nvoid main() {\n";
    // Two hundred assignments to undeclared names make the driver write a log longer than the cut.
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
    // Exactly the first 1023 characters of the driver's log appear, and only the link report
    // follows them.
    const std::string expectedStart = CompileReport("VERTEX", fullLog.substr(0, 1023));
    EXPECT_EQ(out.substr(0, expectedStart.size()), expectedStart);
    EXPECT_EQ(out.substr(expectedStart.size()), LinkReport(LinkLog(shader.ID)));
}

// A shader changed on disk while the show runs: broken, it keeps the program that was there, says what is
// wrong once (file and line) and goes on saying it in one line; fixed, the new program comes in under the
// same name with the uniforms and sampler units set once before, as a scene's Init sets them. (Unit 3 has
// no texture, so the sampler reads an alpha of 1.)
TEST_F(ShaderTest, ChangedFilesRebuildTheProgramAndBrokenOnesKeepTheOldOne)
{
    // The registry is the process's: programs the other tests of this run built (broken ones among them)
    // are not this test's business.
    ShaderRegistry::Instance().entries.clear();
    const std::string dir = ScratchDir("shader-reload");
    const std::string vs = WriteFile(dir, "r.vs", validVertex);
    const std::string fs = WriteFile(dir, "r.fs",
                                     "#version 430 core\n"
                                     "out vec4 FragColor;\n"
                                     "uniform vec4 color;\n"
                                     "uniform sampler2D picture;\n"
                                     "void main() { FragColor = color * texture(picture, vec2(0.5)).a; }\n");
    // Two programs from the same file pair; both are rebuilt later, which is why RebuildChanged
    // then returns 2.
    const Shader shader(vs.c_str(), fs.c_str());
    // Scenes often build their own programs from the same files; a failure is said once for them all.
    const Shader twin(vs.c_str(), fs.c_str());
    ASSERT_EQ(LinkStatus(shader.ID), GL_TRUE);
    glUseProgram(shader.ID);
    // Uniforms are set once before any reload (green, sampler unit 3); the rebuilt program must
    // still hold them.
    glUniform4f(glGetUniformLocation(shader.ID, "color"), 0.0f, 1.0f, 0.0f, 1.0f);
    glUniform1i(glGetUniformLocation(shader.ID, "picture"), 3);
    glUseProgram(0);

    const FullScreenTriangle triangle;
    // Clears to black and draws with whatever program shader.ID names at that moment, returning
    // one pixel.
    const auto drawn = [&]
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(shader.ID);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glUseProgram(0);
        return Testing::ReadPixels(160, 90, 1, 1);
    };
    // Changed on disk: a later time than the one the registry saw, whatever the file system's resolution.
    const auto rewrite = [&](const std::string& text)
    {
        const auto before = std::filesystem::last_write_time(fs);
        WriteFile(dir, "r.fs", text);
        // One second past the previous time, so even a file system with coarse time stamps sees a
        // change.
        std::filesystem::last_write_time(fs, before + std::chrono::seconds(1));
    };
    ShaderRegistry& registry = ShaderRegistry::Instance();
    EXPECT_EQ(drawn(), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(CaptureStdout([&] { EXPECT_EQ(registry.RebuildChanged(), 0); }), "") << "nothing changed";

    rewrite(brokenFragment);
    // A broken rewrite rebuilds nothing, so the count is 0.
    const std::string said = CaptureStdout([&] { EXPECT_EQ(registry.RebuildChanged(), 0); });
    EXPECT_EQ(said.rfind("shader reload: " + vs + " + " + fs + " failed; the program it had stays\n" + fs +
                             ": 0:3(",
                         0),
              0u)
        << said;
    EXPECT_NE(said.find("undeclaredThing"), std::string::npos) << said;
    // Searching from position 1 finds no second prefix, so the message appears once although two
    // programs use the file.
    EXPECT_EQ(said.find("shader reload:", 1), std::string::npos) << "said once for both programs: " << said;
    // ErrorLine equals the message's second line, the text between its first and second newlines.
    EXPECT_EQ(registry.ErrorLine(),
              said.substr(said.find('\n') + 1, said.find('\n', said.find('\n') + 1) - said.find('\n') - 1));
    EXPECT_EQ(drawn(), (std::vector<uint8_t>{0, 255, 0, 255})) << "the old program draws on";
    // The unchanged failure prints nothing again, yet ErrorLine stays set.
    EXPECT_EQ(CaptureStdout([&] { registry.RebuildAll(); }), "") << "the same failure is said once";
    EXPECT_NE(registry.ErrorLine(), "");

    // The fixed shader halves the colour: 0.5 × 255 = 127.5, so a green near 128 proves the new
    // program draws.
    rewrite("#version 430 core\n"
            "out vec4 FragColor;\n"
            "uniform vec4 color;\n"
            "uniform sampler2D picture;\n"
            "void main() { FragColor = 0.5 * color * texture(picture, vec2(0.5)).a; }\n");
    // Both programs rebuilt gives 2, announced in a single line.
    EXPECT_EQ(CaptureStdout([&] { EXPECT_EQ(registry.RebuildChanged(), 2); }),
              "shader reload: " + vs + " + " + fs + " builds again\n");
    EXPECT_EQ(registry.ErrorLine(), "");
    const std::vector<uint8_t> half = drawn();
    EXPECT_EQ(half[0], 0);
    EXPECT_NEAR(half[1], 128, 1) << "the new program, with the colour set before the change";
    GLint unit = -1;
    // The rebuilt program still reads its sampler from unit 3.
    glGetUniformiv(shader.ID, glGetUniformLocation(shader.ID, "picture"), &unit);
    EXPECT_EQ(unit, 3);
    glBindVertexArray(0);
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

TEST(ShaderDialectTest, VersionLineBecomesGLSLES300WithPrecisionsAndTheFilesLineNumbers)
{
    struct Case
    {
        const char* name;
        std::string source;
        std::string lineDirective;
        std::vector<std::string> body;
    };
    // With a version line the body is renumbered from 2 so messages name the file's own lines;
    // with none it starts at 1.
    const Case cases[] = {
        {"the show's version line",
         "#version 430 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n",
         "#line 2",
         {"out vec4 c;", "void main() { c = vec4(1.0); }"}},
        {"indented version line", "  #version 430 core\nvoid main() {}\n", "#line 2", {"void main() {}"}},
        {"no version line", "out vec4 c;\nvoid main() {}\n", "#line 1", {"out vec4 c;", "void main() {}"}},
        {"only a version line", "#version 430 core", "#line 2", {}},
        {"its own precision, kept after ours",
         "#version 430 core\nprecision mediump float;\nvoid main() {}\n",
         "#line 2",
         {"precision mediump float;", "void main() {}"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = Testing::Lines(AsGLSLES300(c.source));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "#version 300 es");
        for (const char* type : {"float", "int", "sampler2D", "samplerCube", "sampler3D", "sampler2DShadow"})
            EXPECT_NE(lines[1].find(std::string("precision highp ") + type + ";"), std::string::npos) << type;
        EXPECT_EQ(lines[2], c.lineDirective);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), c.body);
    }
}

// `source` rewritten for the browser and checked by the reference GLSL ES compiler as a vertex or fragment
// stage; the compiler's messages land in `log`. True when it compiles.
bool CompilesAsGLSLES300(const std::string& source, bool vertex, const std::string& name, std::string& log)
{
    const std::string dir = ScratchDir("glsl-es");
    // The .vert or .frag extension tells glslangValidator which stage to check.
    const std::string path = dir + "/" + name + (vertex ? ".vert" : ".frag");
    std::ofstream(path) << AsGLSLES300(source);
    const std::string logPath = path + ".log";
    // Output and errors go to the log file; exit code 0 means the source compiled.
    const int code = Testing::RunCommand("glslangValidator " + Testing::ShellQuote(path) + " > " +
                                         Testing::ShellQuote(logPath) + " 2>&1");
    std::ifstream in(logPath);
    log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return code == 0;
}

// One GLSL source serves both builds: every shader of the show must compile as GLSL ES 3.00 once rewritten.
TEST(ShaderDialectTest, EveryShaderOfTheShowCompilesAsGLSLES300)
{
    int checked = 0;
    // Relative to the working directory, so the test must run where data/Shaders exists.
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data/Shaders"))
    {
        const std::string extension = entry.path().extension().string();
        if (extension != ".vs" && extension != ".fs")
            continue;
        std::ifstream in(entry.path());
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string log;
        // Flattens the relative path into a unique file name, e.g. "post/blur.fs" becomes
        // "post_blur.fs", to which ".frag" is then added.
        std::string name = entry.path().lexically_relative("data/Shaders").string();
        std::replace(name.begin(), name.end(), '/', '_');
        EXPECT_TRUE(CompilesAsGLSLES300(source, extension == ".vs", name, log)) << entry.path() << "\n"
                                                                                << log;
        ++checked;
    }
    // At least two files, so an empty or misplaced folder cannot pass by checking nothing.
    EXPECT_GE(checked, 2) << "no shaders found under data/Shaders";

    // The compiler is not just accepting everything, and its messages name the file's own lines.
    std::string log;
    EXPECT_FALSE(CompilesAsGLSLES300(
        "#version 430 core\nout vec4 c;\nvoid main() {\n  c = undeclaredThing;\n}\n", false, "broken", log));
    EXPECT_NE(log.find("0:4:"), std::string::npos) << log;
}

} // namespace
} // namespace QuillonGL
