#include "core/TargetPool.h"
#include "support/GLFixture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace QuillonGL
{
namespace
{

using Testing::FirstGLError;
using Testing::GLTest;
using Testing::TextureLevelParameter;

struct Request
{
    int width;
    int height;
    unsigned int internalFormat;
    unsigned int format;
    unsigned int depthFormat;
};

const Request colour{64, 32, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT};
const Request depth{64, 32, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16};
const Request smallColour{32, 16, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT};

std::vector<Framebuffer> Take(TargetPool& pool, const std::vector<Request>& requests)
{
    pool.BeginScene();
    std::vector<Framebuffer> targets(requests.size());
    for (size_t i = 0; i < requests.size(); ++i)
    {
        const Request& r = requests[i];
        pool.Init(targets[i], r.width, r.height, r.internalFormat, r.format, r.depthFormat);
    }
    return targets;
}

using TargetPoolGL = GLTest;

// A second scene's n-th target of a size and formats is the first scene's n-th: the same three GL names.
// Within one scene every target is a different one, and another size or format is never handed out.
TEST_F(TargetPoolGL, ScenesShareTheNthTargetOfAKindAndNeverTheirOwnTwice)
{
    TargetPool pool;
    const std::vector<Framebuffer> first = Take(pool, {colour, depth, colour});
    const std::vector<Framebuffer> second = Take(pool, {depth, colour, colour, colour, smallColour});

    EXPECT_EQ(second[0].fbo, first[1].fbo);
    EXPECT_EQ(second[1].fbo, first[0].fbo);
    EXPECT_EQ(second[1].colorTexture, first[0].colorTexture);
    EXPECT_EQ(second[1].depthRenderbuffer, first[0].depthRenderbuffer);
    EXPECT_EQ(second[2].fbo, first[2].fbo);
    // One more colour target than the first scene asked for, and one of another size: both new.
    for (const Framebuffer* made : {&second[3], &second[4]})
        for (const Framebuffer& earlier : first)
            EXPECT_NE(made->fbo, earlier.fbo);
    EXPECT_NE(second[3].fbo, second[4].fbo);
    EXPECT_EQ(pool.targets.size(), 5u);
    EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_2D, second[4].colorTexture, GL_TEXTURE_2D, GL_TEXTURE_WIDTH),
              32);
    EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_2D, second[0].colorTexture, GL_TEXTURE_2D,
                                    GL_TEXTURE_INTERNAL_FORMAT),
              GL_RG16F);
    EXPECT_EQ(FirstGLError(), 0u);
}

// Re-initialising a shared target at a new size (a scene's resize) keeps the pool's names, so the other
// scene holding them draws into the resized target; a target made without a pool is the caller's own.
TEST_F(TargetPoolGL, ResizingASharedTargetKeepsItsNamesAndATargetWithoutAPoolIsItsOwn)
{
    TargetPool pool;
    std::vector<Framebuffer> first = Take(pool, {colour});
    std::vector<Framebuffer> second = Take(pool, {colour});
    const unsigned int fbo = first[0].fbo;
    first[0].Init(100, 50, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);
    second[0].Init(100, 50, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);
    EXPECT_EQ(first[0].fbo, fbo);
    EXPECT_EQ(second[0].fbo, fbo);
    EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_2D, second[0].colorTexture, GL_TEXTURE_2D, GL_TEXTURE_WIDTH),
              100);

    Framebuffer own;
    TargetPool::Init(nullptr, own, colour.width, colour.height, colour.internalFormat, colour.format,
                     colour.depthFormat);
    EXPECT_NE(own.fbo, 0u);
    EXPECT_NE(own.fbo, fbo);
    EXPECT_EQ(pool.targets.size(), 1u);
    EXPECT_EQ(FirstGLError(), 0u);
}

} // namespace
} // namespace QuillonGL
