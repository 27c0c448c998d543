#include "scenes/OpeningScene.h"

#include "core/Shader.h"
#include "music/BeatClock.h"
#include "music/MusicStream.h"

#include "support/GLFixture.h"
#include "support/OutputCapture.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace QuillonGL;
using QuillonGL::Testing::CaptureStdout;
using QuillonGL::Testing::FirstGLError;
using QuillonGL::Testing::GLTest;
using QuillonGL::Testing::ReadPixels;

namespace
{

constexpr float frame = 1.0f / 60.0f;

// The scene's Update drives its tube's program and buffer, so every scene here is a fully initialised
// one in the test window's context.
class OpeningSceneGL : public GLTest
{
public:
    void SetUp() override
    {
        GLTest::SetUp();
        scene = std::make_unique<OpeningScene>();
        loadReport = CaptureStdout([&] { scene->Init(width, height, &music, &beat); });
    }

    // Updates at 60 frames a second until the scene's clock reaches `until`.
    void RunUntil(float until)
    {
        while (scene->time + 0.5f * frame < until)
            scene->Update(frame);
    }

    // Particles born in the latest update: they have risen exactly one step from the emitter's height.
    int Newborns() const
    {
        int born = 0;
        for (const Particle& p : scene->particles.particles)
            born += p.life > 0.0f && std::fabs(p.position.y - 0.5f * frame) < 1e-6f ? 1 : 0;
        return born;
    }

    MusicStream music;
    BeatClock beat;
    std::unique_ptr<OpeningScene> scene;
    std::string loadReport;
};

TEST_F(OpeningSceneGL, ImpactOnTheFrameThatPassesTheMarkAndLandingOnTheNext)
{
    ASSERT_EQ(loadReport, "") << "every file of the scene loads and every program links";
    int frames = 0;
    while (!scene->impactDone)
    {
        scene->Update(frame);
        ++frames;
        if (scene->impactDone)
            break;
        ASSERT_EQ(scene->threshold, 1.0f);
        ASSERT_EQ(scene->particles.spawnRate, 0.0f) << "nothing rises before the impact";
        for (const glm::vec3& shard : scene->shards)
            ASSERT_EQ(shard, glm::vec3(0.0f, scene->sphereDrop, 0.0f))
                << "the fragments ride inside the sphere";
    }
    // 40.49 / 15 = 2.6993 s: the first frame at or after it is the 162nd.
    EXPECT_EQ(frames, 162);
    EXPECT_NEAR(scene->time, 2.7f, 1e-4f);
    EXPECT_FALSE(scene->landed) << "the sphere is at -0.5, above the landing height";
    EXPECT_FLOAT_EQ(scene->threshold, 0.9f - 0.05f * frame);
    EXPECT_FLOAT_EQ(scene->impactFlash, 5.0f - 10.0f * frame);
    EXPECT_TRUE(scene->particles.particles.empty()) << "the first births follow the impact frame";

    scene->Update(frame);
    // 40.7 / 15 = 2.7133 s.
    EXPECT_TRUE(scene->landed);
    EXPECT_EQ(scene->sphereDrop, -0.7f);
    EXPECT_LT(scene->threshold, 0.9f - 0.05f * frame) << "the one-time step is not repeated";
    EXPECT_GT(scene->threshold, 0.9f - 0.05f * 3.0f * frame);
    EXPECT_FLOAT_EQ(scene->impactFlash, 5.0f - 20.0f * frame);

    // The flash is gone half a second later; the threshold sinks to 0.2 and stays there.
    RunUntil(3.3f);
    EXPECT_EQ(scene->impactFlash, 0.0f);
    RunUntil(20.0f);
    EXPECT_EQ(scene->threshold, 0.2f);
    EXPECT_EQ(scene->glow, 0.0f);
}

TEST_F(OpeningSceneGL, FragmentsSlideApartAndStopForGoodAbout098SecondsAfterLanding)
{
    RunUntil(2.6f);
    while (!scene->landed)
        scene->Update(frame);
    const float landedAt = scene->time;
    const std::vector<glm::vec3> atLanding = scene->shards;

    std::vector<glm::vec3> previous = scene->shards;
    float stoppedAt = -1.0f;
    while (scene->time < landedAt + 2.0f)
    {
        scene->Update(frame);
        if (scene->shards == previous && stoppedAt < 0.0f)
            stoppedAt = scene->time;
        if (stoppedAt >= 0.0f)
        {
            ASSERT_EQ(scene->shards, previous) << "once stopped, the fragments never move again";
        }
        previous = scene->shards;
    }
    ASSERT_GE(stoppedAt, 0.0f);
    // The spread grows by 50 dt per frame from 1: it passes 50 after 0.98 s of frames.
    EXPECT_NEAR(stoppedAt - landedAt, 0.98f, 1.5f * frame);
    EXPECT_GE(scene->shardSpread, 50.0f);

    for (int k = 0; k < 5; ++k)
    {
        SCOPED_TRACE("fragment " + std::to_string(k));
        const glm::vec3 moved = scene->shards[size_t(k)] - atLanding[size_t(k)];
        EXPECT_EQ(moved.y, 0.0f);
        // Each slides along (sin k, 0, cos k), several units out from the impact.
        EXPECT_GT(glm::length(moved), 5.0f);
        EXPECT_NEAR(moved.x / glm::length(moved), std::sin(float(k)), 1e-4f);
        EXPECT_NEAR(moved.z / glm::length(moved), std::cos(float(k)), 1e-4f);
    }
}

TEST_F(OpeningSceneGL, ParticlesAreBornEveryFrameAfterTheImpactAndThenLessOften)
{
    while (!scene->impactDone)
    {
        scene->Update(frame);
        ASSERT_EQ(Newborns(), 0);
    }
    // Rate 1.6 and more than one per frame: one birth a frame while the threshold stays at 0.6 or above.
    for (int i = 0; i < 60; ++i)
    {
        scene->Update(frame);
        ASSERT_EQ(Newborns(), 1) << "frame " << i << " after the impact";
    }
    EXPECT_NEAR(scene->particles.spawnRate, 2.0f * scene->threshold - 0.2f, 1e-6f);
    EXPECT_NEAR(scene->particles.baseLife, 4.0f * (1.0f - scene->threshold) + 1.0f, 1e-6f);

    // Between 14 and 15 s the rate lies between 1/3 and 1/2: the accumulator passes 1 on every third
    // frame and restarts at 0.
    RunUntil(14.0f);
    std::string pattern;
    int births = 0;
    for (int i = 0; i < 30; ++i)
    {
        scene->Update(frame);
        births += Newborns();
        pattern += Newborns() == 1 ? 'x' : (Newborns() == 0 ? '.' : '?');
    }
    EXPECT_EQ(births, 10) << pattern;
    EXPECT_EQ(pattern.find("x.x"), std::string::npos) << pattern;
    EXPECT_EQ(pattern.find("..."), std::string::npos) << pattern;

    // Nothing ever gets past the 0.6 ceiling, and particles born later live longer.
    for (const Particle& p : scene->particles.particles)
        EXPECT_LE(p.color.a, 0.6f);
    EXPECT_GT(scene->particles.baseLife, 3.0f);
}

TEST_F(OpeningSceneGL, EachBeatBeforeEighteenSecondsCutsBetweenTheOrbitsFromTheFifthOn)
{
    auto firstOrbit = [](float t)
    { return glm::vec3(10.0f * std::sin(t / 4.0f), 4.0f, 10.0f * std::cos(t / 4.0f)); };
    auto secondOrbit = [](float t)
    { return glm::vec3(6.0f * std::cos(t / 8.0f), 1.0f, 10.0f * std::sin(t / 8.0f)); };
    // Beat number, the scene time it arrives at, and whether the camera is then on the second orbit.
    struct Beat
    {
        int number;
        float at;
        bool secondOrbit;
    };
    const Beat beats[] = {{1, 1.0f, false}, {2, 2.0f, false},  {3, 3.0f, false}, {4, 4.0f, false},
                          {5, 5.0f, true},  {6, 6.5f, false},  {7, 8.0f, true},  {8, 9.4f, false},
                          {9, 12.0f, true}, {10, 17.0f, false}};
    for (const Beat& b : beats)
    {
        SCOPED_TRACE("beat " + std::to_string(b.number));
        RunUntil(b.at);
        const glm::vec3 before = scene->camera.position;
        beat.beatFlag = true;
        scene->Update(frame);
        EXPECT_FALSE(beat.beatFlag) << "the scene takes the beat";
        const float t = scene->time;
        const glm::vec3 expected = b.secondOrbit ? secondOrbit(t) : firstOrbit(t);
        EXPECT_NEAR(glm::distance(scene->camera.position, expected), 0.0f, 1e-4f);
        // A change of orbit is a cut: the eye jumps in one frame.
        const bool changed = b.number >= 5;
        EXPECT_EQ(glm::distance(before, scene->camera.position) > 1.0f, changed);
        // The shock wave restarts on the beat, and after the impact runs on in the same frame.
        EXPECT_FLOAT_EQ(scene->shockwave, scene->impactDone ? -0.02f + 1.5f * frame : -0.02f);
    }

    // After 18 s the eye glides after the tube's head at half a unit per second.
    RunUntil(18.5f);
    const glm::vec3 before = scene->camera.position;
    scene->Update(frame);
    EXPECT_EQ(scene->camera.targetPosition, scene->tubeHead);
    EXPECT_EQ(scene->camera.targetLookAt, scene->tubeHead);
    EXPECT_NEAR(glm::distance(before, scene->camera.position), 0.5f * frame, 1e-5f);
}

TEST_F(OpeningSceneGL, TheGrowingTubeAlwaysFitsItsBufferAndEndsAtTheHead)
{
    EXPECT_EQ(scene->tube.bufferVertexCount, 8500u) << "the 252-point default coil with 17 sides";
    size_t longest = 0;
    while (scene->time < 25.0f)
    {
        // The path is laid out before the frame's growth.
        const float grown = scene->tubeProgress;
        scene->Update(frame);
        const std::vector<glm::vec3>& path = scene->tube.path;
        ASSERT_FALSE(path.empty());
        longest = std::max(longest, path.size());
        ASSERT_LE(path.size(), 203u);
        ASSERT_LE(scene->tube.vertices.size(), scene->tube.bufferVertexCount);
        ASSERT_EQ(scene->tube.vertices.size(), (path.size() - 2) * 34u);
        ASSERT_EQ(path.back(), scene->tubeHead);
        // The path keeps its newest 16 units, from one unit below where the tube has grown past 15.
        ASSERT_NEAR(path.front().y, std::max(0.0f, grown - 15.0f) - 1.0f, 1e-5f);
        ASSERT_LT(path.back().y, grown + 0.2f);
        ASSERT_GE(path.back().y, grown + 0.12f - 1e-4f);
    }
    EXPECT_GE(longest, 200u) << "the tube has grown past 15 units by 25 s";
    EXPECT_NEAR(scene->tubeProgress, 15.0f, 0.05f);
    EXPECT_NEAR(
        glm::distance(scene->tubeHeadPrev, OpeningScene::TubePoint(scene->tubeHeadParam - 0.1f, 2.0f)), 0.0f,
        1e-5f);
    EXPECT_EQ(FirstGLError(), 0u);
}

TEST(OpeningSceneHead, RotationLaysTheFlatSideAcrossThePathAndNeverYieldsNaN)
{
    struct Case
    {
        const char* name;
        glm::vec3 prev;
        glm::vec3 head;
        bool turned;
    };
    const Case cases[] = {
        {"slanted", {0, 0, 0}, {1, 2, -0.5f}, true},
        {"along x", {1, 1, 1}, {3, 1, 1}, true},
        {"along the tube's rise", OpeningScene::TubePoint(3.0f, 0.5f), OpeningScene::TubePoint(3.1f, 0.5f),
         true},
        {"no step (before the first update)", {0, 0, 0}, {0, 0, 0}, false},
        {"straight up", {0, 0, 0}, {0, 1, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const glm::mat4 r = OpeningScene::HeadRotation(c.prev, c.head);
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                ASSERT_TRUE(std::isfinite(r[col][row]));
        if (!c.turned)
        {
            EXPECT_EQ(r, glm::mat4(1.0f));
            continue;
        }
        // A rotation: -Z goes along the step and the axes stay unit length and square.
        const glm::vec3 forward = glm::vec3(r * glm::vec4(0, 0, -1, 0));
        const glm::vec3 step = glm::normalize(c.head - c.prev);
        EXPECT_NEAR(glm::distance(forward, step), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(glm::vec3(r[0])), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(glm::vec3(r[0]), glm::vec3(r[1])), 0.0f, 1e-5f);
        EXPECT_EQ(r[3], glm::vec4(0, 0, 0, 1));
    }
}

// The rings read their relief from the ring normal map on unit 1 and mirror the floor picture on unit 0.
// A stand-in for the ring program, given the sampler units Init gave the real one, colours each ring
// fragment magenta when its two samplers hold those two pictures at draw time and green otherwise.
TEST_F(OpeningSceneGL, RingsSampleTheirNormalMapAndTheFloorPictureOnTheirOwnUnits)
{
    ASSERT_EQ(loadReport, "");
    GLint units[2] = {-1, -1};
    glGetUniformiv(scene->ringShader.ID, glGetUniformLocation(scene->ringShader.ID, "ringDiffuseMap"),
                   &units[0]);
    glGetUniformiv(scene->ringShader.ID, glGetUniformLocation(scene->ringShader.ID, "ringNormalMap"),
                   &units[1]);
    EXPECT_EQ(units[0], 0);
    EXPECT_EQ(units[1], 1);

    // The first texel of each picture, as the probe will fetch it.
    auto firstTexel = [](unsigned int texture)
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        std::vector<float> texels(size_t(w) * size_t(h) * 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return glm::vec4(texels[0], texels[1], texels[2], texels[3]);
    };
    const glm::vec4 floorTexel = firstTexel(scene->floorTexture.id);
    const glm::vec4 normalTexel = firstTexel(scene->ringNormalTexture.id);
    ASSERT_GT(glm::length(floorTexel - normalTexel), 0.05f) << "the two pictures can be told apart";

    const std::filesystem::path probePath = std::filesystem::temp_directory_path() / "ring_sampler_probe.fs";
    std::ofstream(probePath) << R"(#version 430 core
out vec4 FragColor;
uniform sampler2D ringDiffuseMap;
uniform sampler2D ringNormalMap;
uniform vec4 floorTexel;
uniform vec4 normalTexel;
void main()
{
    bool diffuse = distance(texelFetch(ringDiffuseMap, ivec2(0), 0), floorTexel) < 0.01;
    bool normal = distance(texelFetch(ringNormalMap, ivec2(0), 0), normalTexel) < 0.01;
    FragColor = diffuse && normal ? vec4(1.0, 0.0, 1.0, 1.0) : vec4(0.0, 1.0, 0.0, 1.0);
}
)";
    Shader probe("data/Shaders/Intro/ring.vs", probePath.string().c_str());
    std::filesystem::remove(probePath);
    ASSERT_NE(probe.ID, 0u);
    glUseProgram(probe.ID);
    glUniform1i(glGetUniformLocation(probe.ID, "ringDiffuseMap"), units[0]);
    glUniform1i(glGetUniformLocation(probe.ID, "ringNormalMap"), units[1]);
    glUniform4fv(glGetUniformLocation(probe.ID, "floorTexel"), 1, &floorTexel[0]);
    glUniform4fv(glGetUniformLocation(probe.ID, "normalTexel"), 1, &normalTexel[0]);
    scene->ringShader = probe;

    // One ring at the foot of the scene, where the opening camera looks.
    scene->Update(frame);
    scene->rings[0].y = 0.0f;
    scene->Render();
    glBindFramebuffer(GL_FRAMEBUFFER, scene->sceneTarget.fbo);
    const std::vector<uint8_t> picture = ReadPixels(0, 0, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    int right = 0, wrong = 0;
    for (size_t i = 0; i < picture.size(); i += 4)
    {
        right += picture[i] == 255 && picture[i + 1] == 0 && picture[i + 2] == 255;
        wrong += picture[i] == 0 && picture[i + 1] == 255 && picture[i + 2] == 0;
    }
    EXPECT_GT(right, 200) << "the ring is in the picture";
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(FirstGLError(), 0u);
}

TEST_F(OpeningSceneGL, ResizeRebuildsProjectionAndEveryTarget)
{
    EXPECT_EQ(scene->nearPlane, 4.0f);
    EXPECT_EQ(scene->farPlane, 30.0f);
    scene->OnResize(200, 100);
    for (const Framebuffer* target : {&scene->sceneTarget, &scene->bloom.target, &scene->vignette.target})
    {
        EXPECT_EQ(target->width, 200);
        EXPECT_EQ(target->height, 100);
    }
    EXPECT_EQ(scene->sceneTarget.internalFormat, static_cast<unsigned int>(GL_RGB16));
    EXPECT_NEAR(scene->camera.projection[1][1] / scene->camera.projection[0][0], 2.0f, 1e-4f);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 200);
    EXPECT_EQ(viewport[3], 100);
    scene->OnResize(width, height);
    EXPECT_EQ(FirstGLError(), 0u);
}

struct Picture
{
    std::vector<uint8_t> rgba;
    // Pixels whose red channel clearly leads blue: the ember light of the floor and the flash.
    int Ember() const
    {
        int count = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            count += rgba[i] > 90 && rgba[i] > rgba[i + 2] + 40 ? 1 : 0;
        return count;
    }
    int Brightest() const
    {
        int best = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            best = std::max({best, int(rgba[i]), int(rgba[i + 1]), int(rgba[i + 2])});
        return best;
    }
};

TEST_F(OpeningSceneGL, FramesFadeInShowTheImpactAndFadeOutToBlack)
{
    auto draw = [&]
    {
        scene->Render();
        return Picture{ReadPixels(0, 0, width, height)};
    };
    // Drawn before any update too: the head has no direction yet, and the frame is fully faded out.
    EXPECT_EQ(draw().Brightest(), 0);

    RunUntil(2.5f);
    const Picture falling = draw();
    EXPECT_GT(falling.Brightest(), 30) << "faded in over the backdrop and floor";

    RunUntil(2.72f);
    const Picture impact = draw();
    EXPECT_GT(impact.Brightest(), 240) << "the flash";

    RunUntil(8.0f);
    const Picture revealed = draw();
    EXPECT_GT(revealed.Ember(), width * height / 50) << "the spill and the greetings glow on the floor";
    EXPECT_LT(falling.Ember() * 10, revealed.Ember()) << "before the impact only the sphere's cracks glow";

    RunUntil(24.6f);
    EXPECT_EQ(draw().Brightest(), 0) << "faded out at the end of the window";
    EXPECT_EQ(FirstGLError(), 0u);
}

} // namespace
