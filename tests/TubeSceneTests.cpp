#include "core/Shader.h"

#include "support/GLFixture.h"
#include "support/OutputCapture.h"

#include <epoxy/gl.h>

#include <string>

using namespace QuillonGL;
using QuillonGL::Testing::CaptureStdout;
using QuillonGL::Testing::GLTest;

namespace
{

class TubeSceneGL : public GLTest
{
};

TEST_F(TubeSceneGL, ProgramsBuildWithoutAnyReport)
{
    for (const char* stem :
         {"data/Shaders/StrangerTubes/strangerTubesShader", "data/Shaders/StrangerTubes/testPo"})
    {
        SCOPED_TRACE(stem);
        const std::string vs = std::string(stem) + ".vs";
        const std::string fs = std::string(stem) + ".fs";
        unsigned int id = 0;
        EXPECT_EQ(CaptureStdout([&] { id = Shader(vs.c_str(), fs.c_str()).ID; }), "");
        GLint linked = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
    }
}

} // namespace
