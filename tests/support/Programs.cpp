/*
 * Builds each named shader pair and expects the program to link with nothing printed to standard
 * output.
 */
#include "support/Programs.h"

#include "core/Shader.h"
#include "support/OutputCapture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace QuillonGL::Testing
{

void ExpectProgramsBuildSilently(std::initializer_list<const char*> stems)
{
    for (const char* stem : stems)
    {
        // Puts the stem into the message of any failure below.
        SCOPED_TRACE(stem);
        const std::string vs = std::string(stem) + ".vs";
        const std::string fs = std::string(stem) + ".fs";
        unsigned int id = 0;
        // The Shader is a temporary and only its ID is kept; anything its build prints to standard
        // output makes the captured string non-empty and fails the check.
        EXPECT_EQ(CaptureStdout([&] { id = Shader(vs.c_str(), fs.c_str()).ID; }), "");
        GLint linked = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
    }
}

} // namespace QuillonGL::Testing
