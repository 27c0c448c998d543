#include "fx/Bloom.h"
#include "fx/DepthOfField.h"
#include "fx/GaussianBlur.h"
#include "fx/ReducedLayer.h"
#include "fx/Vignette.h"

#include "core/Framebuffer.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "core/UnitQuad.h"
#include "particles/CPUParticleSystem.h"

#include "support/GLFixture.h"
#include "support/OutputCapture.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace QuillonGL;
using QuillonGL::Testing::CaptureStdout;
using QuillonGL::Testing::FirstGLError;
using QuillonGL::Testing::GLTest;

namespace
{

constexpr int W = GLTest::width;
constexpr int H = GLTest::height;

// A float RGB picture made in the test. Wraps by default (as the scenes' targets do), so a pass that
// samples past the border would show it.
GLuint MakeTexture(int w, int h, const std::function<glm::vec3(int, int)>& pixel)
{
    std::vector<float> data;
    data.reserve(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const glm::vec3 c = pixel(x, y);
            data.insert(data.end(), {c.r, c.g, c.b});
        }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB32F, w, h, 0, GL_RGB, GL_FLOAT, data.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

GLuint Solid(glm::vec3 c)
{
    return MakeTexture(W, H, [c](int, int) { return c; });
}

// The level-0 contents of a 2-D texture as RGB floats, bottom row first.
struct Picture
{
    int width = 0, height = 0;
    std::vector<float> rgb;
    glm::vec3 at(int x, int y) const
    {
        const size_t i = (size_t(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    glm::vec3 Sum() const
    {
        glm::vec3 s(0.0f);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                s += at(x, y);
        return s;
    }
};

Picture Read(GLuint texture)
{
    Picture p;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &p.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &p.height);
    p.rgb.resize(size_t(p.width) * p.height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_FLOAT, p.rgb.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return p;
}

GLint Integer(GLenum what)
{
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
}

GLint BoundTexture2D(int unit)
{
    const GLint active = Integer(GL_ACTIVE_TEXTURE);
    glActiveTexture(GL_TEXTURE0 + unit);
    const GLint bound = Integer(GL_TEXTURE_BINDING_2D);
    glActiveTexture(active);
    return bound;
}

// A 4x4 white block centred on (160, 90) on black.
glm::vec3 Dot(int x, int y)
{
    return (x >= 158 && x < 162 && y >= 88 && y < 92) ? glm::vec3(1.0f) : glm::vec3(0.0f);
}

} // namespace

class Effects : public GLTest
{
};

// ---------------------------------------------------------------------------------------------------------
// Gaussian blur

TEST_F(Effects, BlurPassCountDecidesWhatIsWrittenAndWhereTheResultIs)
{
    struct Case
    {
        unsigned int passes;
        bool texture0Written, texture1Written;
        int resultIndex;
        bool spreadAlongX, spreadAlongY;
    };
    const Case cases[] = {
        {0, false, false, 0, false, false},
        {1, false, true, 1, true, false}, // one horizontal pass from the source into texture 1
        {10, true, true, 0, true, true},
    };
    const glm::vec3 marker(0.25f, 0.5f, 0.75f);
    const GLuint source = MakeTexture(W, H, Dot);
    const Picture original = Read(source);
    GaussianBlur blur;
    // At the picture's own size, so the result's texels are the picture's.
    blur.Init(W, H, nullptr, 1);
    for (const Case& c : cases)
    {
        for (const Framebuffer& target : blur.pingpong)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
            glClearColor(marker.r, marker.g, marker.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        blur.Apply(c.passes, source);

        EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), 0) << c.passes << " passes";
        EXPECT_EQ(blur.ResultTexture(), blur.pingpong[c.resultIndex].colorTexture) << c.passes << " passes";
        EXPECT_EQ(blur.ResultTexture(), blur.pingpong[blur.horizontal ? 0 : 1].colorTexture);
        const Picture t0 = Read(blur.pingpong[0].colorTexture), t1 = Read(blur.pingpong[1].colorTexture);
        EXPECT_EQ(t0.at(5, 5) != marker, c.texture0Written) << c.passes << " passes";
        EXPECT_EQ(t1.at(5, 5) != marker, c.texture1Written) << c.passes << " passes";
        if (c.passes > 0)
        {
            // One pass reaches 10 texels of a 1080-line picture: under 2 pixels of this 180-line one.
            const Picture r = Read(blur.ResultTexture());
            EXPECT_EQ(r.at(163, 90).r > 0.001f, c.spreadAlongX) << c.passes << " passes";
            EXPECT_EQ(r.at(160, 93).r > 0.001f, c.spreadAlongY) << c.passes << " passes";
            // A blur moves light around; it neither adds nor loses any.
            EXPECT_NEAR(r.Sum().r, 16.0f, 16.0f * 0.02f) << c.passes << " passes";
        }
        EXPECT_EQ(Read(source).rgb, original.rgb) << "the source is never written";
    }
    EXPECT_EQ(FirstGLError(), 0u);
}

TEST_F(Effects, BlurIsSmoothRoundAndDoesNotWrapAtTheBorder)
{
    // A bright dot far from the borders and a bright column on the left border of a wrapping source.
    const GLuint source = MakeTexture(
        W, H,
        [](int x, int y) { return Dot(x, y) + (x == 0 ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f)); });
    GaussianBlur blur;
    blur.Init(W, H, nullptr, 1);
    blur.Apply(10, source);
    const Picture r = Read(blur.ResultTexture());

    // Falls off without ripples or ghost copies, the same along both axes.
    for (int d = 1; d < 12; ++d)
    {
        EXPECT_LE(r.at(160 + d, 90).r, r.at(160 + d - 1, 90).r + 1e-4f) << "ripple at +" << d;
        EXPECT_LE(r.at(159 - d, 90).r, r.at(159 - d + 1, 90).r + 1e-4f) << "ripple at -" << d;
    }
    EXPECT_NEAR(r.at(163, 90).r, r.at(160, 93).r, 0.1f * r.at(163, 90).r);
    EXPECT_GT(r.at(165, 90).r, 0.0005f) << "the glow reaches well past the kernel of one pass";

    EXPECT_GT(r.at(1, 90).g, 0.1f) << "the border column spreads inwards";
    EXPECT_LT(r.at(W - 1, 90).g, 1e-4f) << "and not around to the opposite border";
}

// The spread (standard deviation along x) of a blurred square, as a share of the picture's height.
float SpreadOfHeight(const Picture& r)
{
    double total = 0.0, sum = 0.0, squares = 0.0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
        {
            const double w = r.at(x, y).r, at = (x + 0.5) / r.height;
            total += w;
            sum += w * at;
            squares += w * at * at;
        }
    const double mean = sum / total;
    return static_cast<float>(std::sqrt(squares / total - mean * mean));
}

TEST_F(Effects, BlurCoversTheSameShareOfThePictureAtEverySizeAndReduction)
{
    // A square a 36th of the picture's height on a side, blurred as the Ballerina's picture is (10 passes).
    // Expected: its own spread (side / sqrt(12)) with the blur's (4 sqrt(5) texels of 1080 lines) added.
    // Within 8%: where a step is a fraction of a texel, linear filtering between texels widens or narrows
    // the blur a little (here -2% to +6.5%, most for
    // the smallest targets); a blur sized in pixels would be off by 2 to 6 times.
    const double side = 1.0 / 36.0, blur1080 = 4.0 * std::sqrt(5.0) / 1080.0;
    const float expected = static_cast<float>(std::sqrt(side * side / 12.0 + blur1080 * blur1080));
    struct Case
    {
        int width, height, reduction;
    };
    for (const Case c :
         {Case{640, 360, 1}, Case{640, 360, 2}, Case{960, 540, 2}, Case{1920, 1080, 2}, Case{320, 180, 1}})
    {
        const int s = c.height / 36, left = (c.width - s) / 2, bottom = (c.height - s) / 2;
        const GLuint source =
            MakeTexture(c.width, c.height,
                        [&](int x, int y)
                        { return glm::vec3(x >= left && x < left + s && y >= bottom && y < bottom + s); });
        glViewport(0, 0, c.width, c.height);
        GaussianBlur blur;
        blur.Init(c.width, c.height, nullptr, c.reduction);
        blur.Apply(10, source);
        const Picture r = Read(blur.ResultTexture());
        EXPECT_EQ(r.height, c.height / c.reduction);
        EXPECT_NEAR(SpreadOfHeight(r), expected, 0.08f * expected)
            << c.width << "x" << c.height << " at 1/" << c.reduction;
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.width) << "the caller's viewport is back";
        glDeleteTextures(1, &source);
    }
    EXPECT_EQ(FirstGLError(), 0u);
}

TEST_F(Effects, TheScenesBlurRunsAtHalfSizeFrom1080LinesOnThroughResizes)
{
    GaussianBlur blur;
    blur.Init(1920, 1080);
    struct Case
    {
        int width, height, targetWidth, targetHeight;
    };
    for (const Case c : {Case{1920, 1080, 960, 540}, Case{1280, 720, 1280, 720}, Case{3840, 2160, 1920, 1080},
                         Case{1919, 1079, 1919, 1079}, Case{1921, 1081, 961, 541}})
    {
        if (c.width != 1920)
            blur.Resize(c.width, c.height);
        for (const Framebuffer& target : blur.pingpong)
        {
            EXPECT_EQ(target.width, c.targetWidth) << c.width << "x" << c.height;
            EXPECT_EQ(target.height, c.targetHeight) << c.width << "x" << c.height;
        }
    }
    blur.Resize(W, H);
    EXPECT_EQ(FirstGLError(), 0u);
}

TEST_F(Effects, BlurResizeKeepsTheNamesAndWorksAtTheNewSize)
{
    GaussianBlur blur;
    blur.Init(W, H, nullptr, 2);
    EXPECT_EQ(blur.pingpong[0].width, W / 2);
    const GLuint fbos[2] = {blur.pingpong[0].fbo, blur.pingpong[1].fbo};
    const GLuint textures[2] = {blur.pingpong[0].colorTexture, blur.pingpong[1].colorTexture};
    blur.Resize(160, 90);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(blur.pingpong[i].fbo, fbos[i]);
        EXPECT_EQ(blur.pingpong[i].colorTexture, textures[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, blur.pingpong[i].fbo);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    }
    glViewport(0, 0, 160, 90);
    const GLuint source =
        MakeTexture(160, 90, [](int x, int y) { return glm::vec3(x >= 78 && x < 82 && y >= 43 && y < 47); });
    blur.Apply(4, source);
    const Picture r = Read(blur.ResultTexture());
    ASSERT_EQ(r.width, 80);
    ASSERT_EQ(r.height, 45);
    EXPECT_GT(r.at(40, 22).r, 0.01f);
    EXPECT_GT(r.at(41, 23).r, 0.001f);
    // The same light over a quarter of the texels.
    EXPECT_NEAR(r.Sum().r, 4.0f, 0.1f);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 160) << "the caller's viewport is back";
    EXPECT_EQ(viewport[3], 90);
    EXPECT_EQ(FirstGLError(), 0u);
}

// ---------------------------------------------------------------------------------------------------------
// Depth of field

TEST_F(Effects, DepthOfFieldLeavesUnitsTwoActiveOneAndTwoEmptyAndFramebufferZero)
{
    DepthOfField dof;
    dof.Init(W, H);
    // Everything 10 units away, where the climb focuses.
    const GLuint sharp = Solid(glm::vec3(1, 0, 0)), depth = Solid(glm::vec3(10.0f)),
                 blurred = Solid(glm::vec3(0, 0, 1));
    glEnable(GL_DEPTH_TEST);
    dof.Apply(sharp, depth, blurred, 900.0f, 300.0f, 1.0f, 1000.0f);
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    EXPECT_EQ(BoundTexture2D(0), GLint(sharp));
    EXPECT_EQ(BoundTexture2D(1), 0);
    EXPECT_EQ(BoundTexture2D(2), 0);
    EXPECT_NEAR(Read(dof.target.colorTexture).at(10, 10).r, 1.0f, 0.01f) << "in focus: the sharp picture";
    EXPECT_EQ(FirstGLError(), 0u);
}

TEST_F(Effects, DepthOfFieldKeepsEachScenesSubjectSharpAndBlursWhatLiesOffIt)
{
    // Planes drawn with the scenes' own depth program, side by side across the picture, each at one distance
    // from the camera; the top rows are left empty (nothing drawn). Each plane's blur is read as the share
    // of the blurred picture (blue) in the result.
    struct Plane
    {
        float distance;
        float minimumBlur, maximumBlur;
    };
    struct Case
    {
        const char* scene;
        float near, far, distance, range;
        std::vector<Plane> planes;
    };
    const Case cases[] = {
        // The figures stand 8 to 11 units away; only what is nearly on the lens is soft.
        {"Ballerina",
         1.0f,
         100.0f,
         90.0f,
         100.0f,
         {{1.1f, 0.85f, 1.0f},
          {8.0f, 0.0f, 0.01f},
          {10.0f, 0.0f, 0.0f},
          {12.0f, 0.0f, 0.0f},
          {60.0f, 0.0f, 0.0f}}},
        // The tube's head 6 to 8 units ahead, blossoms from about 4 on, nothing sharp nearer than 2.
        {"Climb",
         1.0f,
         1000.0f,
         900.0f,
         300.0f,
         {{2.0f, 0.99f, 1.0f},
          {4.0f, 0.3f, 0.7f},
          {6.0f, 0.0f, 0.15f},
          {8.0f, 0.0f, 0.03f},
          {100.0f, 0.0f, 0.0f}}},
        // The cog cluster from 80 to 133 units; the pollen at 65 in front of it soft; the lens's near
        // side and the far distance blurred.
        {"End",
         2.0f,
         1000.0f,
         975.0f,
         10.0f,
         {{30.0f, 0.99f, 1.0f},
          {65.0f, 0.45f, 0.8f},
          {85.0f, 0.0f, 0.0f},
          {105.0f, 0.0f, 0.0f},
          {130.0f, 0.0f, 0.0f},
          {600.0f, 0.99f, 1.0f}}},
    };
    Shader depthProgram("data/Shaders/EndScene/depthBufferShader.vs",
                        "data/Shaders/EndScene/depthBufferShader.fs");
    UnitQuad plane;
    plane.Build();
    Framebuffer depthTarget;
    depthTarget.Init(W, H, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
    DepthOfField dof;
    dof.Init(W, H);
    const GLuint sharp = Solid(glm::vec3(1, 0, 0)), blurred = Solid(glm::vec3(0, 0, 1));

    for (const Case& c : cases)
    {
        const glm::mat4 projection =
            glm::perspective(glm::radians(45.0f), float(W) / float(H), c.near, c.far);
        glBindFramebuffer(GL_FRAMEBUFFER, depthTarget.fbo);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glUseProgram(depthProgram.ID);
        glUniformMatrix4fv(glGetUniformLocation(depthProgram.ID, "projection"), 1, GL_FALSE,
                           glm::value_ptr(projection));
        glUniformMatrix4fv(glGetUniformLocation(depthProgram.ID, "view"), 1, GL_FALSE,
                           glm::value_ptr(glm::mat4(1)));
        // Plane i covers the i-th of n columns of the picture, up to 80% of its height.
        const float tanHalf = std::tan(glm::radians(45.0f) / 2.0f);
        const int n = static_cast<int>(c.planes.size());
        for (int i = 0; i < n; ++i)
        {
            const float distance = c.planes[size_t(i)].distance;
            const float halfHeight = tanHalf * distance, halfWidth = halfHeight * W / H;
            const float column = 2.0f * halfWidth / float(n);
            glm::mat4 model = glm::translate(glm::mat4(1), glm::vec3(-halfWidth + column * (float(i) + 0.5f),
                                                                     -0.2f * halfHeight, -distance));
            model = glm::scale(model, glm::vec3(column / 2, 0.8f * halfHeight, 1));
            glUniformMatrix4fv(glGetUniformLocation(depthProgram.ID, "model"), 1, GL_FALSE,
                               glm::value_ptr(model));
            glBindVertexArray(plane.vao);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            glBindVertexArray(0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

        dof.Apply(sharp, depthTarget.colorTexture, blurred, c.distance, c.range, c.near, c.far);
        const Picture r = Read(dof.target.colorTexture);
        for (int i = 0; i < n; ++i)
        {
            const Plane& p = c.planes[size_t(i)];
            const glm::vec3 seen = r.at(W * (2 * i + 1) / (2 * n), H / 3);
            EXPECT_GE(seen.b, p.minimumBlur - 0.005f) << c.scene << ", plane at " << p.distance;
            EXPECT_LE(seen.b, p.maximumBlur + 0.005f) << c.scene << ", plane at " << p.distance;
            EXPECT_NEAR(seen.r + seen.b, 1.0f, 0.01f) << c.scene << ": a mix, not a darkening";
        }
        EXPECT_GT(r.at(W / 2, H - 3).b, 0.95f) << c.scene << ": where nothing was drawn the picture is soft";
    }
    EXPECT_EQ(FirstGLError(), 0u);
}

// ---------------------------------------------------------------------------------------------------------
// Bloom and vignette

TEST_F(Effects, BloomAndVignetteLeaveTheStateTheirCallersRelyOn)
{
    Bloom bloom;
    bloom.Init(W, H);
    Vignette vignette;
    vignette.Init(W, H);
    EXPECT_NE(bloom.target.fbo, vignette.target.fbo);
    const GLuint source = Solid(glm::vec3(0.3f));

    glEnable(GL_DEPTH_TEST);
    bloom.Apply(source);
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0);

    glEnable(GL_DEPTH_TEST);
    vignette.Apply(bloom.target.colorTexture, 0.8f, 0.2f);
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), GLint(bloom.target.colorTexture));
    // The chain reads the bloom's picture: dark grey stays dark grey in the middle.
    EXPECT_NEAR(Read(vignette.target.colorTexture).at(W / 2, H / 2).r, 0.3f, 0.01f);

    EXPECT_EQ(FirstGLError(), 0u);
}

// The glow of a bright dot is as wide as it is tall, at the start-up size and after the window (and so the
// target) has been resized to another shape.
TEST_F(Effects, BloomGlowStaysRoundAfterAResizeThatChangesTheAspect)
{
    Bloom bloom;
    bloom.Init(W, H);
    struct Size
    {
        int w, h;
    };
    for (Size size : {Size{W, H}, Size{H, H}, Size{H, W}})
    {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        bloom.target.Resize(size.w, size.h);
        glViewport(0, 0, size.w, size.h);
        const int cx = size.w / 2, cy = size.h / 2;
        auto inDot = [&](int x, int y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 9; };
        const GLuint dot =
            MakeTexture(size.w, size.h, [&](int x, int y) { return glm::vec3(inDot(x, y) ? 1.0f : 0.0f); });
        bloom.Apply(dot);
        const Picture r = Read(bloom.target.colorTexture);
        // The glow's spread across and up: its second moments about the dot.
        double total = 0.0, across = 0.0, up = 0.0;
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x)
                if (!inDot(x, y))
                {
                    const double g = r.at(x, y).r;
                    total += g;
                    across += g * (x - cx) * (x - cx);
                    up += g * (y - cy) * (y - cy);
                }
        ASSERT_GT(total, 1.0) << "the dot glows";
        EXPECT_NEAR(across / up, 1.0, 0.15) << "round, not oval";
        glDeleteTextures(1, &dot);
    }
    glViewport(0, 0, W, H);
    EXPECT_EQ(FirstGLError(), 0u);
}

TEST_F(Effects, BloomMakesBrightThingsGlowAndLeavesDarkOnesAlone)
{
    // A white square on the left, a dark grey one on the right, black elsewhere.
    const GLuint source = MakeTexture(W, H,
                                      [](int x, int y)
                                      {
                                          if (y >= 70 && y < 110 && x >= 60 && x < 100)
                                              return glm::vec3(1.0f);
                                          if (y >= 70 && y < 110 && x >= 220 && x < 260)
                                              return glm::vec3(0.3f);
                                          return glm::vec3(0.0f);
                                      });
    Bloom bloom;
    bloom.Init(W, H);
    bloom.Apply(source);
    const Picture r = Read(bloom.target.colorTexture);

    EXPECT_GT(r.at(80, 90).r, 0.99f) << "bright stays bright";
    EXPECT_GT(r.at(101, 90).r, 0.1f) << "and glows just past its edge";
    EXPECT_LT(r.at(101, 90).r, r.at(99, 90).r);
    EXPECT_LT(r.at(140, 90).r, 0.01f) << "the glow is local";
    EXPECT_NEAR(r.at(240, 90).r, 0.3f, 0.02f) << "dark grey is not washed out";
    EXPECT_LT(r.at(262, 90).r, 0.01f) << "and does not glow";
    EXPECT_LT(r.at(5, 5).r, 0.001f) << "black stays black";
}

TEST_F(Effects, VignetteDarkensTheCornersNotTheCentreShapedByAmountAndSize)
{
    struct Case
    {
        float amount, size;
    };
    const Case cases[] = {{0.0f, 0.2f}, {0.4f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.5f}, {0.7f, 0.1f}};
    const GLuint white = Solid(glm::vec3(1.0f));
    Vignette vignette;
    vignette.Init(W, H);
    struct Seen
    {
        float centre, corner, inner;
    };
    std::vector<Seen> seen;
    for (const Case& c : cases)
    {
        vignette.Apply(white, c.amount, c.size);
        const Picture r = Read(vignette.target.colorTexture);
        // The centre, the corner pixel and a point a fifth of the way in from that corner.
        seen.push_back({r.at(W / 2, H / 2).r, r.at(0, 0).r, r.at(W / 5, H / 5).r});
        const Seen& s = seen.back();
        EXPECT_NEAR(s.centre, 1.0f, 0.005f) << c.amount << "/" << c.size << ": the centre keeps its light";
        EXPECT_NEAR(s.corner, 1.0f - c.amount, 0.02f) << c.amount << "/" << c.size << ": the corner";
        EXPECT_LE(s.corner, s.inner) << c.amount << "/" << c.size;
    }
    EXPECT_NEAR(seen[0].inner, 1.0f, 0.001f) << "amount 0 changes nothing";
    EXPECT_LT(seen[2].inner, seen[1].inner) << "more amount, darker";
    EXPECT_LT(seen[3].inner, seen[2].inner - 0.05f) << "more size, the darkening reaches further in";
    EXPECT_GT(seen[4].inner, seen[2].inner) << "the climb's vignette is gentler than the others";
    EXPECT_EQ(FirstGLError(), 0u);
}

TEST_F(Effects, EffectsBuildWithoutAnyShaderReport)
{
    const std::string out = CaptureStdout(
        []
        {
            GaussianBlur blur;
            blur.Init(W, H);
            DepthOfField dof;
            dof.Init(W, H);
            Bloom bloom;
            bloom.Init(W, H);
            Vignette vignette;
            vignette.Init(W, H);
        });
    EXPECT_EQ(out, "");
}

// A soft particle half behind a box, drawn through a layer at a half and at a quarter of each side and
// added over the picture, against the same particle drawn over the picture at full size. The box hides
// its half exactly (not one texel of light on the box), and along the box's outline the layer neither
// loses light (a dark rim) nor adds any (a bright one): every pixel stays within a stated tolerance of
// the full-size draw.
TEST_F(Effects, ReducedLayerHidesWhatIsBehindAndLeavesNoRimAlongOutlines)
{
    constexpr int size = 128;
    Framebuffer picture;
    picture.Init(size, size, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);

    // The box: a grey quad over the left half at depth 0.5, nearer than the particle.
    Shader screen("data/Shaders/screenQuadShader.vs", "data/Shaders/screenQuadShader.fs");
    ScreenQuad quad;
    quad.Build();
    const GLuint grey = MakeTexture(1, 1, [](int, int) { return glm::vec3(0.25f); });

    // The particle: a soft round sprite (smooth as the show's are), additive as every particle layer is,
    // lying behind the box with its bright middle on the box's edge.
    std::vector<unsigned char> sprite(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const float r = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f) / 32.0f;
            unsigned char* p = &sprite[(size_t(y) * 64 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            const float falloff = std::max(0.0f, 1.0f - r * r);
            p[3] = static_cast<unsigned char>(255.0f * falloff * falloff);
        }
    GLuint spriteTexture = 0;
    glGenTextures(1, &spriteTexture);
    glBindTexture(GL_TEXTURE_2D, spriteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, sprite.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Shader particleShader("data/Shaders/Particles/basicNoBillboard.vs", "data/Shaders/Particles/basic.fs");
    CPUParticleSystem particles;
    particles.program = particleShader.ID;
    particles.depthProgram = ~0u;
    particles.texture = spriteTexture;
    particles.maxParticles = 5000;
    particles.Prepare();
    particles.particleScale = glm::vec3(0.6f);
    Particle p;
    p.position = glm::vec3(0.0f, 0.1f, -8.0f);
    p.color = glm::vec4(1.0f, 0.8f, 0.6f, 0.9f);
    particles.particles.push_back(p);
    const glm::mat4 projection = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    const glm::mat4 view(1.0f);

    const auto drawBox = [&]
    {
        glBindFramebuffer(GL_FRAMEBUFFER, picture.fbo);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glUseProgram(screen.ID);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, grey);
        glViewport(0, 0, size / 2, size);
        quad.Draw();
        glViewport(0, 0, size, size);
    };
    const auto read = [&]
    {
        std::vector<float> texels(size_t(size) * size * 3);
        glBindTexture(GL_TEXTURE_2D, picture.colorTexture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_FLOAT, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return texels;
    };

    drawBox();
    particles.Draw(projection, view);
    const std::vector<float> full = read();
    // The fixture shows what it must: light on the open half, the box alone on the other.
    ASSERT_GT(full[(size_t(size / 2 + 6) * size + size / 2 + 6) * 3], 0.3f);
    ASSERT_NEAR(full[(size_t(size / 2) * size + size / 2 - 6) * 3], 0.25f, 1e-4f);

    // The stated tolerance per reduction: the largest difference anywhere, which filtering a sprite
    // 77 pixels wide from 38 or 19 texels gives near its bright middle.
    const struct
    {
        int reduction;
        float worst;
    } cases[] = {{2, 2.0f / 255.0f}, {4, 4.0f / 255.0f}};
    for (const auto& c : cases)
    {
        ReducedLayer layer;
        layer.Init(size, size, c.reduction, GL_RGB16, GL_RGB);
        drawBox();
        layer.Begin();
        particles.Draw(projection, view);
        layer.Composite(picture.fbo, size, size);
        const std::vector<float> reduced = read();

        float hiddenLight = 0.0f, worst = 0.0f;
        double sum = 0.0, outlineSigned = 0.0;
        int outlineCount = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                for (int k = 0; k < 3; ++k)
                {
                    const size_t i = (size_t(y) * size + x) * 3 + k;
                    const float difference = reduced[i] - full[i];
                    worst = std::max(worst, std::abs(difference));
                    sum += std::abs(difference);
                    if (x < size / 2)
                        hiddenLight = std::max(hiddenLight, std::abs(reduced[i] - 0.25f));
                    else if (x < size / 2 + 2 * c.reduction)
                    {
                        outlineSigned += difference;
                        ++outlineCount;
                    }
                }
        EXPECT_LT(hiddenLight, 1e-4f) << "light shows on the box at 1/" << c.reduction;
        // A rim is light lost (dark) or added (bright) all along the outline: the mean of the signed
        // differences over the two reduced texels next to it.
        EXPECT_LT(std::abs(outlineSigned / outlineCount) * 255.0, 0.25)
            << "a rim along the outline at 1/" << c.reduction;
        EXPECT_LT(worst, c.worst) << "at 1/" << c.reduction;
        EXPECT_LT(sum / (size * size * 3) * 255.0, 0.5) << "at 1/" << c.reduction;
    }
    glDeleteTextures(1, &spriteTexture);
    glDeleteTextures(1, &grey);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, W, H);
    glDisable(GL_DEPTH_TEST);
    EXPECT_EQ(FirstGLError(), 0u);
}
