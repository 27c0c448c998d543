/*
 * Exercises the off-screen render targets (Framebuffer, CubeFramebuffer) and the fill counter with
 * its sections against the live GL context of the GLTest fixture. Small helpers query the driver
 * directly for the bound framebuffer, renderbuffer parameters and cleared texels, so each check
 * compares what an object reports with what GL actually holds. Targets go through Init, then
 * Resize or a second Init, and the tests check which names stay, what size and format result, and
 * that the default framebuffer is bound again afterwards. Standard output is captured around each
 * call and must be empty unless the target is incomplete. The fill tests draw a full-screen quad
 * at chosen viewport sizes and compare the pictures counted per section.
 */
#include "core/CubeFramebuffer.h"
#include "core/FillCounter.h"
#include "core/Framebuffer.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "support/GLFixture.h"
#include "support/OutputCapture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace QuillonGL
{
namespace
{

using Testing::CaptureStdout;
using Testing::GLTest;
using Testing::TextureLevelParameter;

// The exact text, newline included, printed when a target fails its completeness check; tests
// compare the whole captured output with it, so a match means exactly one such line.
const std::string incomplete = "ERROR::FRAMEBUFFER:: Framebuffer is not complete!\n";

// Starts at -1 so a query that writes nothing cannot pass for the default framebuffer, which the
// tests expect as 0.
GLint BoundFramebuffer()
{
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

// Binds the renderbuffer only for the query and unbinds it afterwards, leaving the renderbuffer
// binding at 0 for later checks; a failed query returns -1.
GLint RenderbufferParameter(GLuint renderbuffer, GLenum parameter)
{
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    GLint value = -1;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, parameter, &value);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return value;
}

// Clears the target to `colour` through its framebuffer and reads the centre texel of the colour texture.
std::vector<float> ClearAndReadBack(const Framebuffer& target, const float colour[4])
{
    // The viewport is set to the target's size before clearing; the clear fills the attachments,
    // and depth is cleared too so targets with a depth renderbuffer are exercised.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The whole level is read as RGBA floats; channels the format lacks come back as 0 for colour
    // and 1 for alpha, which is why every expected row ends in 1 and RG rows have 0 blue.
    std::vector<float> texels(size_t(target.width) * target.height * 4);
    glBindTexture(GL_TEXTURE_2D, target.colorTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Index of the centre texel, e.g. 64x36: row 18, column 32, so (18 * 64 + 32) * 4 = 4736.
    const size_t centre = (size_t(target.height / 2) * target.width + target.width / 2) * 4;
    return {texels.begin() + centre, texels.begin() + centre + 4};
}

using FramebufferTest = GLTest;

// The three configurations the scenes use, each complete and holding what is drawn into it. The depth
// target's two float channels keep values outside 0..1.
TEST_F(FramebufferTest, SceneConfigurationsAreCompleteAndHoldTheirChannels)
{
    // Each row gives the formats passed to Init, a clear colour, the texel expected back and a
    // tolerance. The normalised RGB16 case needs a tolerance; the float cases must return their
    // values, even -3.5 and 42, exactly. A depth format of 0 asks for no depth renderbuffer.
    const struct
    {
        const char* name;
        GLenum internalFormat, format, depthFormat;
        float clear[4];
        std::vector<float> expected; // RGBA as read back
        float tolerance;
    } cases[] = {
        {"RGB16 colour",
         GL_RGB16,
         GL_RGB,
         GL_DEPTH_COMPONENT,
         {0.25f, 0.5f, 0.75f, 0.1f},
         {0.25f, 0.5f, 0.75f, 1},
         1e-4f},
        {"RG16F depth",
         GL_RG16F,
         GL_RG,
         GL_DEPTH_COMPONENT16,
         {-3.5f, 42.0f, 0.5f, 0.5f},
         {-3.5f, 42.0f, 0, 1},
         0},
        {"RGB16F colour",
         GL_RGB16F,
         GL_RGB,
         GL_DEPTH_COMPONENT,
         {2.5f, 0.125f, -1.0f, 0.0f},
         {2.5f, 0.125f, -1.0f, 1},
         0},
        // The blur's targets: colour only.
        {"RGB16F colour without depth",
         GL_RGB16F,
         GL_RGB,
         0,
         {2.5f, 0.125f, -1.0f, 0.0f},
         {2.5f, 0.125f, -1.0f, 1},
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Framebuffer target;
        // Init prints only on failure, so empty output means the framebuffer was complete.
        const std::string out =
            CaptureStdout([&] { target.Init(64, 36, c.internalFormat, c.format, c.depthFormat); });
        EXPECT_EQ(out, "");
        EXPECT_EQ(BoundFramebuffer(), 0);
        EXPECT_EQ(target.width, 64);
        EXPECT_EQ(target.height, 36);
        EXPECT_EQ(target.internalFormat, c.internalFormat);
        EXPECT_EQ(target.format, c.format);
        EXPECT_EQ(target.depthFormat, c.depthFormat);
        EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_2D, target.colorTexture, GL_TEXTURE_2D,
                                        GL_TEXTURE_INTERNAL_FORMAT),
                  GLint(c.internalFormat));
        // With a depth format there must be a renderbuffer of the target's width with some depth
        // bits; without one the name must stay 0.
        if (c.depthFormat != 0)
        {
            EXPECT_EQ(RenderbufferParameter(target.depthRenderbuffer, GL_RENDERBUFFER_WIDTH), 64);
            EXPECT_GT(RenderbufferParameter(target.depthRenderbuffer, GL_RENDERBUFFER_DEPTH_SIZE), 0);
        }
        else
        {
            EXPECT_EQ(target.depthRenderbuffer, 0u);
        }

        // Confirms the completeness and attachments from GL itself: colour attachment 0 is the
        // colour texture, and the depth attachment is the renderbuffer or, without depth, of
        // object type GL_NONE.
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        GLint attached = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
        EXPECT_EQ(attached, GLint(target.colorTexture));
        GLint depthType = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthType);
        EXPECT_EQ(depthType, c.depthFormat != 0 ? GL_RENDERBUFFER : GL_NONE);
        if (c.depthFormat != 0)
        {
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
            EXPECT_EQ(attached, GLint(target.depthRenderbuffer));
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

        const std::vector<float> texel = ClearAndReadBack(target, c.clear);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(texel[i], c.expected[i], c.tolerance) << "channel " << i;
    }
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

TEST_F(FramebufferTest, ResizeKeepsTheNamesAndFormatsAndChangesTheSize)
{
    Framebuffer target;
    target.Init(32, 32, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
    // Holds the names as they were after Init so Resize can be shown to keep them.
    const Framebuffer before = target;

    const std::string out = CaptureStdout([&] { target.Resize(80, 20); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(BoundFramebuffer(), 0);
    EXPECT_EQ(target.fbo, before.fbo);
    EXPECT_EQ(target.colorTexture, before.colorTexture);
    EXPECT_EQ(target.depthRenderbuffer, before.depthRenderbuffer);
    EXPECT_EQ(target.width, 80);
    EXPECT_EQ(target.height, 20);
    // Resize must reach the texture's storage and the renderbuffer's, not just the width and
    // height fields.
    EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_2D, target.colorTexture, GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 80);
    EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_2D, target.colorTexture, GL_TEXTURE_2D, GL_TEXTURE_HEIGHT),
              20);
    EXPECT_EQ(
        TextureLevelParameter(GL_TEXTURE_2D, target.colorTexture, GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT),
        GL_RG16F);
    EXPECT_EQ(RenderbufferParameter(target.depthRenderbuffer, GL_RENDERBUFFER_WIDTH), 80);
    EXPECT_EQ(RenderbufferParameter(target.depthRenderbuffer, GL_RENDERBUFFER_HEIGHT), 20);
    EXPECT_EQ(RenderbufferParameter(target.depthRenderbuffer, GL_RENDERBUFFER_INTERNAL_FORMAT),
              GL_DEPTH_COMPONENT16);
    // 7 and -2 survive only because RG16F is a float format; blue and alpha are not checked since
    // RG has neither.
    const float clear[4] = {7.0f, -2.0f, 0, 0};
    const std::vector<float> texel = ClearAndReadBack(target, clear);
    EXPECT_EQ(texel[0], 7.0f);
    EXPECT_EQ(texel[1], -2.0f);
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

// A depth format as the colour texture cannot be a colour attachment: one line per Init and per Resize.
TEST_F(FramebufferTest, IncompleteTargetPrintsOneLinePerCall)
{
    Framebuffer target;
    EXPECT_EQ(CaptureStdout(
                  [&] { target.Init(16, 16, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT); }),
              incomplete);
    EXPECT_EQ(BoundFramebuffer(), 0);
    // Resize repeats the completeness check and prints the line once more.
    EXPECT_EQ(CaptureStdout([&] { target.Resize(8, 8); }), incomplete);
    EXPECT_EQ(BoundFramebuffer(), 0);
    // Called only to take the error the bad format may leave, so it does not fail a later check;
    // the result is not compared.
    Testing::FirstGLError();
}

// Scenes initialise their targets again on every resize, and the show keeps copies of its scenes: the
// names stay, the formats and size are the new ones, and no object is left behind.
TEST_F(FramebufferTest, InitAgainKeepsTheNamesAtTheNewSizeAndFormats)
{
    Framebuffer target;
    target.Init(16, 9, GL_RGB16F, GL_RGB, GL_DEPTH_COMPONENT);
    const Framebuffer first = target;
    // Nineteen more Inits, each with a new size and format; the last, i = 19, leaves 35x28 in
    // RGB16.
    for (int i = 1; i < 20; ++i)
        target.Init(16 + i, 9 + i, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT16);
    EXPECT_EQ(target.fbo, first.fbo);
    EXPECT_EQ(target.colorTexture, first.colorTexture);
    EXPECT_EQ(target.depthRenderbuffer, first.depthRenderbuffer);
    EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_2D, target.colorTexture, GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 35);
    EXPECT_EQ(
        TextureLevelParameter(GL_TEXTURE_2D, target.colorTexture, GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT),
        GL_RGB16);
    // After the repeated Inits the kept framebuffer must still be complete with the new storage.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

TEST_F(FramebufferTest, CubeTargetHasSixFloatFacesAndRendersIntoTheAttachedOne)
{
    CubeFramebuffer cube;
    const std::string out = CaptureStdout([&] { cube.Init(16, 16); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(BoundFramebuffer(), 0);
    GLint boundCube = -1, boundRenderbuffer = -1;
    // Init must leave neither a cube texture nor a renderbuffer bound.
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &boundCube);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &boundRenderbuffer);
    EXPECT_EQ(boundCube, 0);
    EXPECT_EQ(boundRenderbuffer, 0);
    EXPECT_EQ(cube.width, 16);
    EXPECT_EQ(cube.height, 16);
    // All six faces, from POSITIVE_X upward, must have the requested width and the GL_RGB internal
    // format.
    for (GLenum i = 0; i < 6; ++i)
    {
        EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_CUBE_MAP, cube.cubeTexture,
                                        GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, GL_TEXTURE_WIDTH),
                  16);
        EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_CUBE_MAP, cube.cubeTexture,
                                        GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, GL_TEXTURE_INTERNAL_FORMAT),
                  GL_RGB);
    }
    // Sampling must be nearest with clamping on all three axes.
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube.cubeTexture);
    const GLenum parameters[][2] = {{GL_TEXTURE_MIN_FILTER, GL_NEAREST},
                                    {GL_TEXTURE_MAG_FILTER, GL_NEAREST},
                                    {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
                                    {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE},
                                    {GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE}};
    for (const auto& [parameter, value] : parameters)
    {
        GLint actual = -1;
        glGetTexParameteriv(GL_TEXTURE_CUBE_MAP, parameter, &actual);
        EXPECT_EQ(actual, GLint(value)) << parameter;
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    EXPECT_EQ(RenderbufferParameter(cube.depthRenderbuffer, GL_RENDERBUFFER_INTERNAL_FORMAT),
              GL_DEPTH_COMPONENT);

    // After Init the +X face is attached to colour attachment 0, and the target is complete.
    glBindFramebuffer(GL_FRAMEBUFFER, cube.fbo);
    GLint face = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE, &face);
    EXPECT_EQ(face, GL_TEXTURE_CUBE_MAP_POSITIVE_X);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    // As the scenes do: attach the face to render, clear it, and find the colour on that face only.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
                           cube.cubeTexture, 0);
    glViewport(0, 0, 16, 16);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Only the -Z face is read; its first texel must be the green clear colour.
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube.cubeTexture);
    std::vector<float> texels(16 * 16 * 3);
    glGetTexImage(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 0, GL_RGB, GL_FLOAT, texels.data());
    EXPECT_EQ(texels[0], 0.0f);
    EXPECT_EQ(texels[1], 1.0f);
    EXPECT_EQ(texels[2], 0.0f);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);

    // Initialising again releases the objects it replaces.
    const CubeFramebuffer before = cube;
    EXPECT_EQ(CaptureStdout([&] { cube.Init(8, 8); }), "");
    // A released name may be handed out again at once; otherwise it must be gone.
    EXPECT_TRUE(before.fbo == cube.fbo || !glIsFramebuffer(before.fbo));
    EXPECT_TRUE(before.cubeTexture == cube.cubeTexture || !glIsTexture(before.cubeTexture));
    EXPECT_TRUE(before.depthRenderbuffer == cube.depthRenderbuffer ||
                !glIsRenderbuffer(before.depthRenderbuffer));
    // The new storage is 8 wide, checked on the face that was drawn into before.
    EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_CUBE_MAP, cube.cubeTexture, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
                                    GL_TEXTURE_WIDTH),
              8);
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

// The fill counter reads what the GL wrote as pictures of the target's area, split by the sections the
// passes open; nested sections give the count back to the enclosing one. With no counter active a
// section starts no query, so the show's frames carry none.
TEST_F(FramebufferTest, FillCounterReadsPicturesWrittenBySection)
{
    Framebuffer target;
    target.Init(64, 32, GL_RGB8, GL_RGB, GL_DEPTH_COMPONENT);
    Shader shader("data/Shaders/screenQuadShader.vs", "data/Shaders/screenQuadShader.fs");
    ScreenQuad quad;
    quad.Build();
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(shader.ID);
    // The screen quad fills the viewport, so each draw writes w by h pixels; divided by the 64x32
    // area given to Begin, a 32x16 draw is 0.25 of a picture.
    const auto drawAt = [&](int w, int h)
    {
        glViewport(0, 0, w, h);
        quad.Draw();
    };

    {
        // A section opened with no counter active must leave GL_SAMPLES_PASSED without a running
        // query.
        const FillSection quiet("particles");
        GLint running = -1;
        glGetQueryiv(GL_SAMPLES_PASSED, GL_CURRENT_QUERY, &running);
        EXPECT_EQ(running, 0) << "a section with no counter active starts a query";
    }

    FillCounter counter;
    // Begin takes the picture area; everything drawn before the first section counts under
    // "scene".
    counter.Begin(64, 32);
    drawAt(64, 32); // the full picture, outside any section
    {
        const FillSection particles("particles");
        // Expected sums: scene 1 + 0.25 = 1.25 from the draws outside sections; particles 0.25 +
        // 0.25 = 0.5; blur 1 + 1 = 2, which is not added to particles.
        drawAt(32, 16); // a quarter
        {
            const FillSection blur("blur");
            drawAt(64, 32);
            drawAt(64, 32);
        }
        drawAt(32, 16); // back in the particles' section
    }
    drawAt(16, 32); // a quarter again, outside
    const auto pictures = counter.End();
    // End clears the active counter, so sections opened afterwards count nothing.
    EXPECT_EQ(FillCounter::active, nullptr);
    // The map is for lookup by name; the vector itself keeps the order sections were first met,
    // checked just below.
    std::map<std::string, double> bySection(pictures.begin(), pictures.end());
    // Asserted before indexing pictures[0], so a short result cannot be read out of range.
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].first, "scene") << "sections in the order first met";
    EXPECT_DOUBLE_EQ(bySection["scene"], 1.25);
    EXPECT_DOUBLE_EQ(bySection["particles"], 0.5);
    EXPECT_DOUBLE_EQ(bySection["blur"], 2.0);

    // A full-screen quad reads one picture and a quarter-screen quad a quarter, with depth testing too:
    // what the depth test rejects is not written.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Starts the depth buffer cleared, so the first draw of each case passes GL_LESS.
    glClear(GL_DEPTH_BUFFER_BIT);
    struct Case
    {
        int w, h;
        double pictures;
    } cases[] = {{64, 32, 1.0}, {32, 16, 0.25}};
    for (const Case& c : cases)
    {
        // Cleared for every case; otherwise the depth left by the previous case would reject this
        // one's first draw.
        glClear(GL_DEPTH_BUFFER_BIT);
        counter.Begin(64, 32);
        drawAt(c.w, c.h);
        // The second draw at the same depth fails GL_LESS and writes nothing, so the count stays
        // 1.0 or 0.25 rather than double.
        drawAt(c.w, c.h); // the same depth again fails GL_LESS
        const auto counted = counter.End();
        ASSERT_EQ(counted.size(), 1u);
        EXPECT_DOUBLE_EQ(counted[0].second, c.pictures) << c.w << "x" << c.h;
    }
    // Restores depth testing off, the default framebuffer and the window viewport for the tests
    // that follow.
    glDisable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

} // namespace
} // namespace QuillonGL
