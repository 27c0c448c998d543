/*
 * Counts the GL objects alive in the current context by probing every name below a freshly made
 * one with the matching glIs* query. It also compares two such counts kind by kind. A test takes
 * one Count before some work and one after, then passes both to ExpectNoGrowth, which names each
 * kind whose count changed.
 */
#include "support/GLObjects.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

namespace QuillonGL::Testing
{

LiveObjects LiveObjects::Count()
{
    // A name made now is past every name handed out so far: the range to look through.
    GLuint texture = 0, framebuffer = 0, renderbuffer = 0, buffer = 0, vertexArray = 0;
    // Makes one probe name of each kind and deletes it at once, so the probing adds nothing to the
    // counts it takes.
    glGenTextures(1, &texture);
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &renderbuffer);
    glGenBuffers(1, &buffer);
    glGenVertexArrays(1, &vertexArray);
    const GLuint program = glCreateProgram();
    glDeleteTextures(1, &texture);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteProgram(program);
    // Counts the names from 1 up to, but not including, `below` that the query reports as objects;
    // name 0 is never an object.
    auto live = [](GLuint below, GLboolean (*isObject)(GLuint))
    {
        int count = 0;
        for (GLuint name = 1; name < below; ++name)
            count += isObject(name) ? 1 : 0;
        return count;
    };
    LiveObjects objects;
    // Each glIs* call is wrapped in a capture-less lambda, which converts to the plain function
    // pointer that `live` takes.
    objects.textures = live(texture, [](GLuint n) { return glIsTexture(n); });
    objects.framebuffers = live(framebuffer, [](GLuint n) { return glIsFramebuffer(n); });
    objects.renderbuffers = live(renderbuffer, [](GLuint n) { return glIsRenderbuffer(n); });
    objects.buffers = live(buffer, [](GLuint n) { return glIsBuffer(n); });
    objects.vertexArrays = live(vertexArray, [](GLuint n) { return glIsVertexArray(n); });
    objects.programs = live(program, [](GLuint n) { return glIsProgram(n); });
    // Shaders are looked for below the program's name because GL hands out shader and program
    // names from one shared space.
    objects.shaders = live(program, [](GLuint n) { return glIsShader(n); });
    return objects;
}

std::string LiveObjects::Describe() const
{
    return "textures " + std::to_string(textures) + ", buffers " + std::to_string(buffers) +
           ", framebuffers " + std::to_string(framebuffers) + ", renderbuffers " +
           std::to_string(renderbuffers) + ", programs " + std::to_string(programs) + ", shaders " +
           std::to_string(shaders) + ", vertex arrays " + std::to_string(vertexArrays);
}

void ExpectNoGrowth(const LiveObjects& before, const LiveObjects& after, const std::string& where)
{
    EXPECT_EQ(after.textures, before.textures) << "textures " << where;
    EXPECT_EQ(after.framebuffers, before.framebuffers) << "framebuffers " << where;
    EXPECT_EQ(after.renderbuffers, before.renderbuffers) << "renderbuffers " << where;
    EXPECT_EQ(after.buffers, before.buffers) << "buffers " << where;
    EXPECT_EQ(after.programs, before.programs) << "programs " << where;
    EXPECT_EQ(after.shaders, before.shaders) << "shaders " << where;
    EXPECT_EQ(after.vertexArrays, before.vertexArrays) << "vertex arrays " << where;
}

} // namespace QuillonGL::Testing
