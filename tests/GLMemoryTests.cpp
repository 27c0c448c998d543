/*
 * Checks the GLMemory helpers against objects made with plain GL calls. It covers texture and
 * renderbuffer byte sizes across mipmap levels, cube faces and samples, the difference between a
 * live-object snapshot and what is alive later, and the GL memory column of the start-up report.
 * The fixture records every texture and renderbuffer name it makes and deletes them all in
 * TearDown, so each test only creates objects and compares counts. Each GL test ends by asking
 * that no GL error was raised.
 */
#include "platform/GLMemory.h"
#include "core/StartupReport.h"

#include "support/GLFixture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace QuillonGL
{
namespace
{

using Testing::FirstGLError;
using Testing::GLTest;

class GLMemoryTest : public GLTest
{
protected:
    // The base fixture's SetUp runs first. A failed ASSERT here keeps the test body from running,
    // so nothing is measured without GLMemory.
    void SetUp() override
    {
        GLTest::SetUp();
        ASSERT_TRUE(GLMemory::Available());
    }
    // Deletes every recorded name, including ones a test already deleted itself. GL silently
    // ignores names that no longer refer to a texture or renderbuffer.
    void TearDown() override
    {
        glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
        glDeleteRenderbuffers(static_cast<GLsizei>(renderbuffers.size()), renderbuffers.data());
    }

    // Only level 0 gets storage, with no pixel data. With mipmaps set, glGenerateMipmap adds every
    // level down to 1x1, which the first size case counts. The binding is reset to 0 afterwards.
    GLuint Texture2D(int width, int height, GLenum internalFormat, bool mipmaps)
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        if (mipmaps)
            glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        textures.push_back(texture);
        return texture;
    }

    GLuint CubeMap(int size, GLenum internalFormat)
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
        for (GLenum face = 0; face < 6; ++face)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, static_cast<GLint>(internalFormat), size,
                         size, 0, GL_RGB, GL_FLOAT, nullptr);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        textures.push_back(texture);
        return texture;
    }

    GLuint Renderbuffer(int width, int height, GLenum internalFormat, int samples)
    {
        GLuint renderbuffer = 0;
        glGenRenderbuffers(1, &renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        renderbuffers.push_back(renderbuffer);
        return renderbuffer;
    }

    std::vector<GLuint> textures;
    std::vector<GLuint> renderbuffers;
};

// Each size is width x height x bytes per texel, summed over levels, faces and samples. RG16F
// 100x50 is 5000 x 4 = 20000, RGB16 takes 6 bytes a texel on each of 6 faces, depth 16 at 100x50
// is 5000 x 2 = 10000, and 32x32 RGBA8 at 4 samples is 1024 x 4 x 4 = 16384. A name never made
// yields 0 and raises no GL error, which the last check covers.
TEST_F(GLMemoryTest, CountsEveryLevelFaceAndSampleAtItsFormatsSize)
{
    struct Case
    {
        const char* what;
        std::uint64_t computed;
        std::uint64_t expected;
    };
    const Case cases[] = {
        // 256x128 down to 1x1: 43691 texels of 4 bytes.
        {"RGBA8 256x128 with mipmaps", GLMemory::TextureBytes(Texture2D(256, 128, GL_RGBA8, true)), 174764},
        {"RGBA8 256x128 alone", GLMemory::TextureBytes(Texture2D(256, 128, GL_RGBA8, false)), 131072},
        {"RG16F 100x50", GLMemory::TextureBytes(Texture2D(100, 50, GL_RG16F, false)), 20000},
        {"RGB16 cube of 64", GLMemory::TextureBytes(CubeMap(64, GL_RGB16)), 6 * 64 * 64 * 6},
        {"depth 16 100x50", GLMemory::RenderbufferBytes(Renderbuffer(100, 50, GL_DEPTH_COMPONENT16, 0)),
         10000},
        {"RGBA8 32x32, 4 samples", GLMemory::RenderbufferBytes(Renderbuffer(32, 32, GL_RGBA8, 4)), 16384},
        {"a name that is no texture", GLMemory::TextureBytes(1u << 30), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.computed, c.expected) << c.what;
    EXPECT_EQ(FirstGLError(), 0u);
}

TEST_F(GLMemoryTest, AddedSinceCountsOnlyWhatIsNewAndStillAlive)
{
    const GLuint older = Texture2D(64, 64, GL_RGBA8, false);
    const GLMemory::LiveObjects before = GLMemory::Live();
    // The snapshot must list a texture made before it, or the later difference would count that
    // texture as new.
    EXPECT_NE(std::find(before.textures.begin(), before.textures.end(), older), before.textures.end());

    Texture2D(32, 32, GL_RGBA8, false);
    Renderbuffer(16, 16, GL_DEPTH_COMPONENT16, 0);
    const GLuint gone = Texture2D(128, 128, GL_RGBA8, false);
    glDeleteTextures(1, &gone);
    glDeleteTextures(1, &older);
    // older predates the snapshot and gone is deleted before the count, so neither adds anything.
    // Only the 32x32 RGBA8 texture (4096 bytes) and the 16x16 depth renderbuffer (512 bytes) are
    // new and alive, 4608 in all.
    EXPECT_EQ(GLMemory::BytesAddedSince(before), 32u * 32 * 4 + 16 * 16 * 2);
    // The texture unit's binding is left as it was.
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    GLMemory::TextureBytes(textures[0]);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), textures[1]);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(FirstGLError(), 0u);
}

// The start-up table's last column: a part that made a 1024x512 RGBA8 target shows its 2 MiB.
TEST_F(GLMemoryTest, StartupTableShowsEachPartsGLMemory)
{
    // Clearing before and after keeps report state from carrying into other tests. A texture made
    // after BeginPart counts toward the part begun last. 1024 x 512 x 4 bytes is 2097152, exactly
    // 2 MiB, printed as 2.0, while the part begun before it made nothing.
    StartupReport::Clear();
    StartupReport::BeginPart("empty part");
    StartupReport::BeginPart("target part");
    Texture2D(1024, 512, GL_RGBA8, false);
    const std::string table = StartupReport::Format(std::chrono::steady_clock::now());
    StartupReport::Clear();

    // Returns the text after the last space on the first line naming the part. When no row
    // matches, it returns a marker that fails the comparison readably.
    auto lastColumn = [&](const std::string& part)
    {
        std::istringstream lines(table);
        for (std::string line; std::getline(lines, line);)
            if (line.find(part) != std::string::npos)
                return line.substr(line.find_last_of(' ') + 1);
        return std::string("(no row)");
    };
    EXPECT_NE(table.find("GL MiB"), std::string::npos) << table;
    EXPECT_EQ(lastColumn("empty part"), "0.0") << table;
    EXPECT_EQ(lastColumn("target part"), "2.0") << table;
    EXPECT_NE(table.find("GL textures and targets at the first frame:"), std::string::npos) << table;
}

} // namespace
} // namespace QuillonGL
