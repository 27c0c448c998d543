#include "core/TextOverlay.h"
#include "demo/DemoOne.h"
#include "music/BeatClock.h"
#include "music/MusicStream.h"
#include "platform/AudioOutput.h"
#include "platform/RandomState.h"
#include "scenes/BallerinaScene.h"
#include "scenes/FallingScene.h"
#include "scenes/IntroScene.h"
#include "scenes/OpeningScene.h"
#include "scenes/TheClimbScene.h"
#include "scenes/TheEndScene.h"
#include "scenes/TubeScene.h"
#include "support/FileFixtures.h"
#include "support/GLFixture.h"
#include "support/OutputCapture.h"

#include <GLFW/glfw3.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace QuillonGL
{
namespace
{

using Testing::CaptureStderr;
using Testing::CaptureStdout;
using Testing::GLTest;
using Testing::ReadPixels;
using Testing::ScratchDir;

// Runs the demo in a folder of its own, as if it were the repository root, and goes back afterwards.
class WorkingDirectory
{
public:
    explicit WorkingDirectory(const std::string& path) : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~WorkingDirectory() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

// Stands in for a scene and writes what the time line asks of it into a shared log, so the tests see
// the time line alone, whatever the real scene would draw.
template <class Base> class Probe : public Base
{
public:
    Probe(const char* name, std::vector<std::string>& log) : name(name), log(log) {}
    void Init(int width, int height, MusicStream* music, BeatClock* beat) override
    {
        log.push_back(std::string("I ") + name + " " + std::to_string(width) + "x" + std::to_string(height) +
                      " samples " + std::to_string(this->samples) + (music && beat ? " records" : " none"));
    }
    void Update(float dt) override
    {
        this->time += dt;
        deltas.push_back(dt);
        log.push_back(std::string("U ") + name);
    }
    void Render() override { log.push_back(std::string("R ") + name); }
    void OnResize(int width, int height) override
    {
        log.push_back(std::string("S ") + name + " " + std::to_string(width) + "x" + std::to_string(height));
    }

    const char* name;
    std::vector<std::string>& log;
    std::vector<float> deltas;
};

// A demo as Load leaves it, but with probes for scenes and no audio or GL work.
class Rig
{
public:
    Rig()
    {
        demo.music = new MusicStream();
        demo.beatClock = new BeatClock();
        demo.introScene = intro = new Probe<IntroScene>("Intro", log);
        demo.fallingScene = falling = new Probe<FallingScene>("Falling", log);
        demo.tubeScene = new Probe<TubeScene>("Tube", log);
        demo.openingScene = new Probe<OpeningScene>("Opening", log);
        demo.climbScene = new Probe<TheClimbScene>("Climb", log);
        demo.ballerinaScene = new Probe<BallerinaScene>("Ballerina", log);
        demo.endScene = new Probe<TheEndScene>("End", log);
    }

    std::vector<std::string> log;
    DemoOne demo;
    Probe<IntroScene>* intro;
    Probe<FallingScene>* falling;
};

// Frames need GLFW for the clock reset; the probes draw nothing.
class DemoTimelineTest : public GLTest
{
};

TEST_F(DemoTimelineTest, OneSceneUpdatedAndDrawnByItsWindow)
{
    struct Case
    {
        double time;
        const char* updated; // nullptr: none
        const char* drawn;
        bool quit;
    };
    const Case cases[] = {
        {0.0, "Intro", "Intro", false},
        {43.99, "Intro", "Intro", false},
        {44.0, "Falling", "Falling", false},
        {86.99, "Falling", "Falling", false},
        {87.0, "Tube", "Tube", false},
        {107.49, "Tube", "Tube", false},
        {107.5, "Opening", "Opening", false},
        {132.0, "Climb", "Climb", false},
        {165.5, "Ballerina", "Ballerina", false},
        {181.99, "Ballerina", "Ballerina", false},
        {182.0, "End", "End", false},
        {205.99, "End", "End", false},
        {206.0, nullptr, "End", false},
        {206.001, nullptr, "End", true},
        {500.0, nullptr, "End", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        Rig rig;
        rig.demo.warmupFrames = 10;
        rig.demo.Update(c.time);
        rig.demo.Render(c.time);
        std::vector<std::string> expected;
        if (c.updated != nullptr)
            expected.push_back(std::string("U ") + c.updated);
        expected.push_back(std::string("R ") + c.drawn);
        EXPECT_EQ(rig.log, expected);
        EXPECT_EQ(rig.demo.quitRequested, c.quit);
    }
}

TEST_F(DemoTimelineTest, TenWarmUpFramesHoldTheClockAtZero)
{
    Rig rig;
    // A slow start-up: the first frame arrives 30 s after the clock began.
    const double times[] = {30.0, 0.02, 0.03, 0.05, 0.07, 0.08, 0.1, 0.11, 0.13, 0.15, 0.2, 0.25};
    for (double t : times)
    {
        glfwSetTime(5.0);
        rig.demo.Update(t);
        if (rig.intro->deltas.size() <= 10)
        {
            // Set to 5 s just before: anything less means the frame reset it, however slow the frame.
            EXPECT_LT(glfwGetTime(), 5.0) << "the clock is reset on every warm-up frame";
        }
    }
    const std::vector<float> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2f, 0.05f};
    ASSERT_EQ(rig.intro->deltas.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(rig.intro->deltas[i], expected[i], 1e-6f) << "frame " << i + 1;
    EXPECT_NEAR(rig.demo.beatClock->elapsed, 0.25f, 1e-6f) << "the beat clock only sees real deltas";
    EXPECT_FALSE(rig.demo.beatClock->halfBeatFlag);
}

TEST_F(DemoTimelineTest, IntroHandsTheSphereHeightToTheFallingScene)
{
    Rig rig;
    rig.demo.warmupFrames = 10;
    rig.intro->sphereOffsetY = -3.5f;
    rig.demo.Update(40.0);
    EXPECT_EQ(rig.falling->sphereOffsetY, -3.5f);
    rig.intro->sphereOffsetY = -4.25f;
    rig.demo.Update(43.99);
    EXPECT_EQ(rig.falling->sphereOffsetY, -4.25f);
    // Once the Falling scene runs, the height is its own.
    rig.falling->sphereOffsetY = -9.0f;
    rig.intro->sphereOffsetY = 1.0f;
    rig.demo.Update(44.0);
    EXPECT_EQ(rig.falling->sphereOffsetY, -9.0f);
}

TEST_F(DemoTimelineTest, ResizeReachesEveryScene_InTimeLineOrder)
{
    Rig rig;
    rig.demo.OnResize(640, 360);
    const std::vector<std::string> expected = {
        "S Intro 640x360", "S Falling 640x360",   "S Tube 640x360", "S Opening 640x360",
        "S Climb 640x360", "S Ballerina 640x360", "S End 640x360"};
    EXPECT_EQ(rig.log, expected);
    EXPECT_EQ(rig.demo.settings.windowWidth, 640);
    EXPECT_EQ(rig.demo.settings.windowHeight, 360);
}

TEST_F(DemoTimelineTest, EscapeAsksTheWindowToCloseAndSetsItsKey)
{
    DemoOne demo;
    demo.window = window;
    glfwSetWindowShouldClose(window, GLFW_FALSE);

    demo.OnKey(GLFW_KEY_A, GLFW_PRESS);
    EXPECT_TRUE(demo.keys[GLFW_KEY_A]);
    EXPECT_FALSE(glfwWindowShouldClose(window)) << "only Escape closes";
    demo.OnKey(GLFW_KEY_ESCAPE, GLFW_PRESS);
    EXPECT_TRUE(demo.keys[256]);
    EXPECT_TRUE(glfwWindowShouldClose(window));
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    demo.OnKey(GLFW_KEY_ESCAPE, GLFW_REPEAT);
    EXPECT_TRUE(demo.keys[256]) << "repeats change nothing";
    EXPECT_FALSE(glfwWindowShouldClose(window));
    demo.OnKey(GLFW_KEY_ESCAPE, GLFW_RELEASE);
    EXPECT_FALSE(demo.keys[256]);
    demo.OnKey(1024, GLFW_PRESS);
    demo.OnKey(-1, GLFW_PRESS);
    EXPECT_EQ(std::count(std::begin(demo.keys), std::end(demo.keys), true), 1) << "only A is still down";
}

// The times (sums of the deltas, in double) at which each flag was up after a frame; the flags are
// consumed every frame, as a scene does.
struct FlagTimes
{
    std::vector<double> halfSteps, steps;
    std::vector<int> barsAtStep, beatInBarAtStep;
    double longestDelta = 0.0;
};

FlagTimes RunClock(BeatClock& clock, double until, const std::vector<float>& deltaPattern)
{
    FlagTimes out;
    double now = 0.0;
    for (size_t frame = 0; now < until; ++frame)
    {
        const float dt = deltaPattern[frame % deltaPattern.size()];
        clock.Advance(dt);
        now += dt;
        out.longestDelta = std::max(out.longestDelta, static_cast<double>(dt));
        if (clock.halfBeatFlag)
            out.halfSteps.push_back(now);
        if (clock.beatFlag)
        {
            out.steps.push_back(now);
            out.barsAtStep.push_back(static_cast<int>(clock.bar));
            out.beatInBarAtStep.push_back(static_cast<int>(clock.beatInBar));
        }
        clock.halfBeatFlag = clock.beatFlag = false;
    }
    return out;
}

// Every flag on its grid point (first + k * period) or at most one frame after it, and none missed
// or doubled: flag k belongs to grid point k.
void ExpectOnGrid(const std::vector<double>& times, double first, double period, double frame, double until)
{
    const size_t expected = static_cast<size_t>(std::floor((until - first) / period)) + 1;
    EXPECT_GE(times.size() + 1, expected);
    EXPECT_LE(times.size(), expected);
    for (size_t k = 0; k < times.size(); ++k)
    {
        const double grid = first + period * static_cast<double>(k);
        // Float timers drift by a few ulps over minutes; a millisecond covers it with room to spare.
        EXPECT_GE(times[k], grid - 1e-3) << "flag " << k << " early";
        EXPECT_LT(times[k], grid + frame + 1e-3) << "flag " << k << " more than a frame late";
    }
}

TEST(BeatClockTest, StepsKeepTheirGridAtAnyFrameRate)
{
    const struct
    {
        const char* name;
        std::vector<float> deltas;
    } rates[] = {
        {"60 Hz", {1.0f / 60.0f}},
        {"144 Hz", {1.0f / 144.0f}},
        {"30 Hz", {1.0f / 30.0f}},
        // A stuttering display: short and long frames mixed, none longer than a half period.
        {"uneven", {0.016f, 0.031f, 0.007f, 0.045f, 0.0167f, 0.012f, 0.09f, 0.003f}},
    };
    constexpr double until = 206.0;
    for (const auto& rate : rates)
    {
        SCOPED_TRACE(rate.name);
        BeatClock clock;
        const FlagTimes flags = RunClock(clock, until, rate.deltas);
        ExpectOnGrid(flags.halfSteps, 9.7, 0.7, flags.longestDelta, until);
        ExpectOnGrid(flags.steps, 10.4, 1.4, flags.longestDelta, until);
        EXPECT_EQ(static_cast<int>(clock.beatCount), static_cast<int>(flags.steps.size()));
        // Four steps to the bar; the bar completes when the in-bar count passes 3.
        ASSERT_GE(flags.steps.size(), 6u);
        EXPECT_EQ(std::vector<int>(flags.beatInBarAtStep.begin(), flags.beatInBarAtStep.begin() + 6),
                  (std::vector<int>{1, 2, 3, 0, 1, 2}));
        EXPECT_EQ(std::vector<int>(flags.barsAtStep.begin(), flags.barsAtStep.begin() + 6),
                  (std::vector<int>{0, 0, 0, 1, 1, 1}));
    }
}

TEST(BeatClockTest, FirstStepsAtSixtyFramesPerSecond)
{
    BeatClock clock;
    const FlagTimes flags = RunClock(clock, 12.0, {1.0f / 60.0f});
    ASSERT_FALSE(flags.halfSteps.empty());
    ASSERT_FALSE(flags.steps.empty());
    // Never early, and on the first frame at or after the grid point.
    const double frame = 1.0 / 60.0 + 1e-4;
    EXPECT_NEAR(flags.halfSteps[0], 9.7, frame);
    EXPECT_GE(flags.halfSteps[0], 9.7 - 1e-4);
    EXPECT_NEAR(flags.steps[0], 10.4, frame);
    EXPECT_GE(flags.steps[0], 10.4 - 1e-4);
}

TEST(BeatClockTest, ALongFrameRaisesEachFlagOnceAndKeepsThePhase)
{
    BeatClock clock;
    clock.Advance(0.0f);
    EXPECT_FALSE(clock.beatFlag || clock.halfBeatFlag) << "a warm-up frame raises nothing";
    clock.Advance(15.0f); // three steps and seven half steps past the delayed start
    EXPECT_TRUE(clock.beatFlag);
    EXPECT_TRUE(clock.halfBeatFlag);
    EXPECT_EQ(clock.beatCount, 1.0f) << "the spanned steps are dropped, not counted";
    EXPECT_EQ(clock.beatInBar, 1.0f);
    // Steps at 10.4, 11.8, 13.2, 14.6: the last was 0.4 s ago; half steps likewise.
    EXPECT_NEAR(clock.beatTimer, 0.4f, 1e-4f);
    EXPECT_NEAR(clock.halfBeatTimer, 0.4f, 1e-4f);

    // Normal frames afterwards: nothing until the next grid point at 15.3 (half) and 16.0 (step).
    clock.beatFlag = clock.halfBeatFlag = false;
    const FlagTimes after = RunClock(clock, 1.9, {0.01f});
    ASSERT_EQ(after.halfSteps.size(), 3u);
    ASSERT_EQ(after.steps.size(), 1u);
    EXPECT_NEAR(after.halfSteps[0], 0.3, 0.011);
    EXPECT_NEAR(after.steps[0], 1.0, 0.011);

    // A flag nobody clears stays raised; the next step adds to the counters only.
    clock.Advance(1.4f);
    clock.Advance(1.4f);
    EXPECT_EQ(clock.beatCount, 4.0f);
    EXPECT_EQ(clock.bar, 1.0f) << "the fourth step completes the bar";
    EXPECT_TRUE(clock.beatFlag);
}

TEST_F(DemoTimelineTest, StartupShowsTheLoadingPictureUprightAtTheSharedProjection)
{
    namespace fs = std::filesystem;
    const std::string dir = ScratchDir("DemoTimelineLoading");
    fs::create_directories(dir + "/data/Shaders");
    for (const char* name : {"ui.vs", "ui.fs"})
        fs::copy_file(std::string(EMBERFALL_SOURCE_DIR) + "/data/Shaders/" + name,
                      dir + "/data/Shaders/" + name);
    // Top half red, bottom half blue.
    std::vector<uint8_t> picture(64 * 64 * 3);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            uint8_t* p = &picture[(y * 64 + x) * 3];
            p[0] = y < 32 ? 220 : 20;
            p[1] = 20;
            p[2] = y < 32 ? 20 : 220;
        }
    Testing::WriteJpg(dir + "/data/loading.jpg", 64, 64, 3, picture, 95);
    ASSERT_FALSE(HasFailure());

    WorkingDirectory here(dir);
    DemoOne demo;
    demo.settings.windowWidth = width;
    demo.settings.windowHeight = height;
    EXPECT_EQ(CaptureStdout([&] { demo.Startup(); }), "");
    EXPECT_EQ(Testing::FirstGLError(), 0u);

    struct Probe
    {
        int x, y; // bottom row first
        const char* expect;
    };
    // The 5x5 quad 10 units away spans rows 50..130 and columns 120..200 when 45 is taken as radians;
    // taken as degrees it would reach rows 36..144.
    const Probe probes[] = {
        {160, 120, "red"},  {160, 60, "blue"},  {125, 75, "blue"},  {195, 125, "red"}, {160, 140, "black"},
        {160, 40, "black"}, {110, 90, "black"}, {210, 90, "black"}, {5, 5, "black"},
    };
    for (const Probe& probe : probes)
    {
        SCOPED_TRACE(std::to_string(probe.x) + "," + std::to_string(probe.y));
        const std::vector<uint8_t> px = ReadPixels(probe.x, probe.y, 1, 1);
        const std::string seen = px[0] > 150 && px[2] < 80    ? "red"
                                 : px[2] > 150 && px[0] < 80  ? "blue"
                                 : px[0] + px[1] + px[2] == 0 ? "black"
                                                              : "other";
        EXPECT_EQ(seen, probe.expect) << int(px[0]) << " " << int(px[1]) << " " << int(px[2]);
    }
}

// A tone of 1 kHz, 16-bit mono, long enough that a slow machine's frames still fall inside it.
void WriteToneWav(const std::string& path)
{
    std::vector<int16_t> samples(10 * 44100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<int16_t>(30000 * std::sin(2 * std::numbers::pi * 1000.0 * double(i) / 44100));
    Testing::WriteFileBytes(path, Testing::WavBytes(1, 16, 1, 44100, Testing::Pcm16(samples)));
}

// However long loading and the warm-up frames take, the music leads the show's clock by the fixed lead
// from the clock's start on; a whole run reports the drift between the two at its end when asked to.
TEST_F(DemoTimelineTest, TheMusicLeadsTheClockByAFixedLeadFromItsStart)
{
    const std::string wav = ScratchDir("DemoTimelineLead") + "/tone.wav";
    WriteToneWav(wav);
    const struct
    {
        const char* name;
        double loading;     // device time from the start of the music to the first frame
        double warmUpFrame; // device time each further warm-up frame takes
    } starts[] = {{"steady 60 Hz", 0.0, 1.0 / 60.0}, {"slow", 2.5, 0.3}, {"stalled first frames", 0.1, 1.7}};
    for (const auto& start : starts)
    {
        SCOPED_TRACE(start.name);
        ASSERT_TRUE(AudioUseOfflineClock(true));
        ASSERT_TRUE(AudioInit(-1, 44100, 0));
        Rig rig;
        rig.demo.music->channel = AudioSampleGetChannel(
            AudioSampleLoad(std::wstring(wav.begin(), wav.end()).c_str(), 1, AudioSampleMono | AudioWideName),
            false);
        ASSERT_TRUE(AudioChannelPlay(rig.demo.music->channel, false));
        double device = start.loading;
        for (int frame = 1; frame <= 10; ++frame, device += start.warmUpFrame)
        {
            AudioSetOfflineTime(device);
            rig.demo.Update(frame == 1 ? start.loading : start.warmUpFrame);
        }
        const double clockStart = device - start.warmUpFrame;
        EXPECT_NEAR(AudioChannelPosition(rig.demo.music->channel), MusicStream::showLead, 1e-9);
        for (double show : {0.5, 3.25})
        {
            AudioSetOfflineTime(clockStart + show);
            rig.demo.Update(show);
            EXPECT_NEAR(AudioChannelPosition(rig.demo.music->channel), show + MusicStream::showLead, 1e-9);
        }

        // The end of the show, with the music 12 ms ahead of its lead.
        setenv("EMBERFALL_TIMINGS", "1", 1);
        AudioSetOfflineTime(clockStart + 206.5 + 0.012);
        glfwSetTime(206.5);
        const std::string report = CaptureStderr([&] { rig.demo.Update(206.5); });
        unsetenv("EMBERFALL_TIMINGS");
        EXPECT_TRUE(rig.demo.quitRequested);
        double at = 0.0, drift = 0.0;
        ASSERT_EQ(std::sscanf(report.c_str(), "music drift at %lf s: %lf ms", &at, &drift), 2) << report;
        EXPECT_NEAR(at, 206.5, 0.01);
        EXPECT_NEAR(drift, 12.0, 1.0) << report;
        EXPECT_EQ(CaptureStderr([&] { rig.demo.Update(206.6); }), "") << "reported once";

        AudioStop();
        AudioFree();
        AudioUseOfflineClock(false);
    }
}

// The live clock follows the device the music is heard from, driven through the demo's own frame clock
// and Update with a fake device on the audio layer's offline clock: one that keeps time, one 5 % slow,
// one that stalls for 2 s, one lost mid-show and one lost and found again 10 s later. The show's time
// follows the device (the wall clock from where it stood while the device is lost), never goes backwards,
// and the beat clock's flags stay on their grid in show time, which is the music's time less the lead. A
// device that comes back is given the music at the show's time, and the show follows it again from there.
TEST_F(DemoTimelineTest, TheShowTakesItsTimeFromTheDeviceThatPlaysTheMusic)
{
    const std::string wav = ScratchDir("DemoTimelineDevice") + "/silence.wav";
    Testing::WriteFileBytes(
        wav, Testing::WavBytes(1, 16, 1, 44100, Testing::Pcm16(std::vector<int16_t>(size_t(60) * 44100, 0))));
    constexpr double loading = 3.0; // device time before the first frame
    constexpr double frame = 1.0 / 60;
    constexpr double until = 45.0; // wall seconds of show
    const struct
    {
        const char* name;
        double rate;              // device seconds per wall second
        double stallAt, stallFor; // wall seconds of show
        double lostAt, foundAt;
        const char* said;
    } devices[] = {
        {"keeps time", 1.0, 0.0, 0.0, -1.0, -1.0, ""},
        {"5 % slow", 0.95, 0.0, 0.0, -1.0, -1.0, ""},
        {"stalls for 2 s", 1.0, 20.0, 2.0, -1.0, -1.0, ""},
        {"lost at 30 s", 1.0, 0.0, 0.0, 30.0, -1.0,
         "the sound device was lost at 30.0 s of the show: it goes on without sound\n"},
        // Slow, so that the music it left behind at the loss is not where the show stands at the return.
        {"5 % slow, lost at 20 s, back at 30 s", 0.95, 0.0, 0.0, 20.0, 30.0,
         "the sound device was lost at 19.0 s of the show: it goes on without sound\n"
         "the sound device is back at 29.0 s of the show: the music plays on from there\n"},
    };
    for (const auto& device : devices)
    {
        SCOPED_TRACE(device.name);
        ASSERT_TRUE(AudioUseOfflineClock(true));
        ASSERT_TRUE(AudioInit(-1, 44100, 0));
        AudioSetOfflineDevice(true);
        Rig rig;
        rig.demo.music->channel = AudioSampleGetChannel(
            AudioSampleLoad(std::wstring(wav.begin(), wav.end()).c_str(), 1, AudioSampleMono | AudioWideName),
            false);
        ASSERT_TRUE(AudioChannelPlay(rig.demo.music->channel, false));
        for (int warmUp = 0; warmUp < 10; ++warmUp)
        {
            AudioSetOfflineTime(loading + warmUp * frame);
            rig.demo.Update(rig.demo.FrameTimeAt(warmUp * frame));
        }
        const double clockStart = loading + 9 * frame;

        // Device seconds since the clock started, after `wall` seconds of show.
        const auto deviceAt = [&](double wall)
        {
            const double stalled = std::clamp(wall - device.stallAt, 0.0, device.stallFor);
            return device.rate * (wall - stalled);
        };
        std::vector<double> steps;
        double previous = 0.0, longest = 0.0, timeAtLoss = -1.0;
        double lostWall = -1.0, foundWall = -1.0;
        std::string said;
        for (double wall = frame; wall < until; wall += frame)
        {
            if (device.lostAt >= 0.0 && wall >= device.lostAt && timeAtLoss < 0.0)
            {
                AudioSetOfflineDevice(false);
                timeAtLoss = previous;
                lostWall = wall;
            }
            if (device.foundAt >= 0.0 && wall >= device.foundAt && foundWall < 0.0)
            {
                AudioSetOfflineDevice(true);
                foundWall = wall;
            }
            const bool found = foundWall >= 0.0;
            AudioSetOfflineTime(clockStart + deviceAt(wall));
            double time = 0.0;
            said += CaptureStderr([&] { time = rig.demo.FrameTimeAt(wall); });
            rig.demo.Update(time);
            ASSERT_GE(time, previous) << "at " << wall << " s of wall time";
            // Found again, the device plays on at its own rate from where the show stood at the return.
            // The frame that finds the device lost moves on by the wall clock's step.
            const double lostBy = timeAtLoss + frame - lostWall;
            const double returned = lostBy + foundWall;
            const double expected = timeAtLoss < 0.0 ? deviceAt(wall)
                                    : !found         ? lostBy + wall
                                                     : returned + deviceAt(wall) - deviceAt(foundWall);
            ASSERT_NEAR(time, expected, frame + 1e-6) << "at " << wall << " s of wall time";
            if (found)
            {
                // In step: the music heard is the show's time plus the lead.
                ASSERT_NEAR(AudioChannelDevicePosition(rig.demo.music->channel) - MusicStream::showLead, time,
                            1e-3)
                    << "at " << wall << " s of wall time";
            }
            longest = std::max(longest, time - previous);
            previous = time;
            if (rig.demo.beatClock->beatFlag)
                steps.push_back(time);
            rig.demo.beatClock->beatFlag = rig.demo.beatClock->halfBeatFlag = false;
        }
        ExpectOnGrid(steps, 10.4, 1.4, longest, previous);
        EXPECT_EQ(said, device.said);

        AudioStop();
        AudioFree();
        AudioUseOfflineClock(false);
    }
}

// The keys steer the show through the shell's key callback, each row's keys pressed after the frame
// before: the show's time and the scene that draws (and whether the frame updated it) follow. Without
// music the wall clock carries the show; a seek shows its target at the next frame and runs on from there.
TEST_F(DemoTimelineTest, KeysPauseSeekJumpAndLoop)
{
    // How the frame's own update went: it moved the scene on, or left it because the show is paused or
    // because the frame is a seek's target, which the seek's stepping updated already.
    enum Frame
    {
        played,
        paused,
        landed
    };
    Rig rig;
    activeApp = &rig.demo;
    rig.demo.RememberStart();
    for (int warmUp = 0; warmUp < 10; ++warmUp)
        rig.demo.Update(rig.demo.FrameTime());
    const std::vector<int> tenRight(10, GLFW_KEY_RIGHT);
    const struct
    {
        std::vector<int> keys;
        double wall; // seconds the wall clock moves before the frame
        double time; // the frame's show time
        const char* drawn;
        Frame frame;
        const char* steppedFrom; // the first scene a seek stepped through; "" when nothing was stepped
    } rows[] = {
        {{}, 10.0, 10.0, "Intro", played, ""},
        {{GLFW_KEY_RIGHT}, 0.5, 15.0, "Intro", landed, "Intro"},
        {{}, 0.5, 15.5, "Intro", played, ""},
        {{GLFW_KEY_LEFT, GLFW_KEY_LEFT}, 0.5, 5.5, "Intro", landed, "Intro"},
        {{GLFW_KEY_2}, 0.0, 44.0, "Falling", landed, "Intro"},
        {{GLFW_KEY_PAGE_DOWN}, 0.0, 87.0, "Tube", landed, "Intro"},
        {{GLFW_KEY_PAGE_UP}, 0.0, 44.0, "Falling", landed, "Intro"},
        {{GLFW_KEY_HOME}, 0.0, 0.0, "Intro", landed, "Intro"},
        {{GLFW_KEY_7}, 0.0, 182.0, "End", landed, "Intro"},
        {{GLFW_KEY_PAGE_DOWN}, 1.0, 183.0, "End", played, ""}, // no scene after the last
        {{GLFW_KEY_SPACE}, 3.0, 183.0, "End", paused, ""},
        {{GLFW_KEY_RIGHT}, 1.0, 188.0, "End", paused, "Intro"},
        {{GLFW_KEY_SPACE}, 1.0, 189.0, "End", played, ""},
        {{GLFW_KEY_5, GLFW_KEY_L}, 0.0, 132.0, "Climb", landed, "Intro"},
        {{}, 20.0, 152.0, "Climb", played, ""},
        // Past the Climb's end: back to its start, kept when it was first reached, so nothing is stepped.
        {{}, 20.0, 132.0, "Climb", landed, ""},
        {{GLFW_KEY_RIGHT}, 0.0, 137.0, "Climb", landed, "Climb"}, // stepped on from the loop's start
        {{GLFW_KEY_L}, 15.0, 152.0, "Climb", played, ""},
        {{}, 20.0, 172.0, "Ballerina", played, ""},
        {{GLFW_KEY_LEFT, GLFW_KEY_1}, 0.0, 0.0, "Intro", landed, "Intro"}, // the last key counts
        {tenRight, 0.0, 50.0, "Falling", landed, "Intro"},
        {{GLFW_KEY_6, GLFW_KEY_ESCAPE}, 0.0, 165.5, "Ballerina", landed, "Intro"},
    };
    int row = 0;
    for (const auto& r : rows)
    {
        SCOPED_TRACE("row " + std::to_string(row++));
        for (int key : r.keys)
        {
            KeyCallback(nullptr, key, 0, GLFW_PRESS, 0);
            KeyCallback(nullptr, key, 0, GLFW_RELEASE, 0);
        }
        glfwSetTime(glfwGetTime() + r.wall);
        rig.log.clear();
        const double time = rig.demo.FrameTime();
        const auto stepped = std::find_if(rig.log.begin(), rig.log.end(),
                                          [](const std::string& line) { return line.rfind("U ", 0) == 0; });
        EXPECT_EQ(stepped == rig.log.end() ? "" : stepped->substr(2), r.steppedFrom);
        rig.log.clear(); // what stepping to a seek's target did is not this frame's
        rig.demo.Update(time);
        rig.demo.Render(time);
        EXPECT_NEAR(time, r.time, 0.01); // the wall clock runs on between the test's steps
        ASSERT_FALSE(rig.log.empty());
        EXPECT_EQ(rig.log.back(), std::string("R ") + r.drawn);
        EXPECT_EQ(rig.log.front() == std::string("U ") + r.drawn, r.frame == played) << rig.log.front();
        EXPECT_EQ(rig.demo.paused, r.frame == paused);
        // Brought back to its start and stepped again, the Intro's own clock is the show's.
        if (std::string(r.drawn) == "Intro")
        {
            EXPECT_NEAR(rig.intro->time, time, 0.02);
        }
    }
    // A seek past the end stops at the end; the show ends just after it, as it always does.
    for (int key : tenRight)
        KeyCallback(nullptr, key, 0, GLFW_PRESS, 0);
    const double end = rig.demo.FrameTime();
    rig.demo.Update(end);
    EXPECT_EQ(end, 206.0);
    EXPECT_FALSE(rig.demo.quitRequested);
    glfwSetTime(glfwGetTime() + 0.5);
    rig.demo.Update(rig.demo.FrameTime());
    EXPECT_TRUE(rig.demo.quitRequested);
    activeApp = nullptr;
}

// The overlay says where the show is, and draws its panel and text in the top left corner only, at a size
// that follows the window's height.
TEST_F(DemoTimelineTest, TheOverlaySaysWhereTheShowIsInTheCornerOnly)
{
    Rig rig;
    rig.demo.framesPerSecond = 59.94;
    rig.demo.frameCost = 0.0167;
    EXPECT_EQ(rig.demo.OverlayLines(50.0),
              (std::vector<std::string>{"  50.00 s  Falling     6.00 s", " 59.9 fps    16.7 ms"}));
    rig.demo.paused = rig.demo.looping = true;
    EXPECT_EQ(rig.demo.OverlayLines(190.25)[0], " 190.25 s  End         8.25 s  paused  loop");
    rig.demo.paused = rig.demo.looping = false;
    EXPECT_EQ(TextOverlay::GlyphHeight(720), 18.0f);
    EXPECT_EQ(TextOverlay::GlyphHeight(2160), 54.0f);

    TextOverlay overlay;
    overlay.Init();
    ASSERT_NE(overlay.atlas, 0u) << "data/overlayFont.png comes from the build's generator";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    overlay.Draw(rig.demo.OverlayLines(50.0), width, height);
    const std::vector<uint8_t> pixels = ReadPixels(0, 0, width, height);
    // Rows from the bottom: the panel spans the top two glyph rows and their margins, 14 px glyphs here.
    int bright = 0, darkened = 0, elsewhere = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
            const bool corner = y >= height - 40 && x < 250;
            if (!corner)
                elsewhere += p[0] != 0 || p[1] != 0 || std::abs(int(p[2]) - 128) > 1;
            else if (p[0] > 150)
                ++bright;
            else if (p[2] < 100)
                ++darkened;
        }
    EXPECT_EQ(elsewhere, 0);
    EXPECT_GT(bright, 60) << "the text";
    EXPECT_GT(darkened, 2000) << "the panel";
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

// The show's list of the files its scenes read names every one of them and nothing else, and reading them
// ahead on workers leaves rand() where loading without workers leaves it (every random choice of the show
// comes from it, so its sequence must not depend on how files were read).
TEST_F(DemoTimelineTest, LoadReadsEverySceneFileAheadAndLeavesRandWhereItWas)
{
    RandomState before;
    before.Save();
    int nextRandom[2] = {};
    for (unsigned threads : {0u, 2u})
    {
        SCOPED_TRACE(std::to_string(threads) + " workers");
        before.Restore();
        DemoOne demo;
        demo.settings.windowWidth = width;
        demo.settings.windowHeight = height;
        demo.seekable = false;
        demo.loadThreads = threads;
        const std::string said = CaptureStdout([&] { demo.Load(); });
        EXPECT_EQ(said, "") << "the generated data loads without a word";
        EXPECT_EQ(demo.filesNotReadAhead, 0) << "files the scenes load that the list does not name";
        EXPECT_EQ(demo.filesReadAheadInVain, 0) << "files the list names that no scene loads";
        nextRandom[threads == 0 ? 0 : 1] = std::rand();
    }
    EXPECT_EQ(nextRandom[0], nextRandom[1]);
}

TEST_F(DemoTimelineTest, LoadPreparesEveryScene_AndTheMusicFeedsTheSpectrum)
{
    for (bool withMusic : {false, true})
    {
        SCOPED_TRACE(withMusic ? "with music" : "no data at all");
        const std::string dir = ScratchDir(withMusic ? "DemoTimelineMusic" : "DemoTimelineEmpty");
        if (withMusic)
        {
            std::filesystem::create_directories(dir + "/data");
            WriteToneWav(dir + "/data/music.wav");
        }
        WorkingDirectory here(dir);
        DemoOne demo;
        demo.settings.windowWidth = width;
        demo.settings.windowHeight = height;
        demo.settings.samples = 4;
        CaptureStdout([&] { demo.Load(); }); // missing scene files report themselves; not the subject here
        ASSERT_NE(demo.music, nullptr);
        ASSERT_NE(demo.beatClock, nullptr);
        Scene* scenes[] = {demo.introScene, demo.fallingScene,   demo.tubeScene, demo.openingScene,
                           demo.climbScene, demo.ballerinaScene, demo.endScene};
        for (Scene* scene : scenes)
        {
            ASSERT_NE(scene, nullptr);
            EXPECT_EQ(scene->samples, 4);
            EXPECT_EQ(scene->width, width);
            EXPECT_EQ(scene->height, height);
            EXPECT_EQ(scene->music, demo.music);
            EXPECT_EQ(scene->beat, demo.beatClock);
            EXPECT_GT(scene->farPlane, scene->nearPlane);
        }
        EXPECT_EQ(demo.music->channel != 0, withMusic);

        // Past the warm-up, once the device has played some of the tone (waiting, bounded, for a device
        // that a loaded machine starts late). The frames' own times are given, so they need no pauses.
        if (withMusic)
        {
            const auto began = std::chrono::steady_clock::now();
            while (AudioChannelPosition(demo.music->channel) < 0.05 &&
                   std::chrono::steady_clock::now() - began < std::chrono::seconds(10))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_GE(AudioChannelPosition(demo.music->channel), 0.05) << "the device never started playing";
        }
        // The first frame after loading ends the start-up: with timings asked for, it prints the table once.
        setenv("EMBERFALL_TIMINGS", "1", 1);
        std::string startup;
        for (int frame = 0; frame < 12; ++frame)
        {
            demo.Update(0.02 * frame);
            startup += CaptureStderr([&] { demo.Render(0.02 * frame); });
        }
        unsetenv("EMBERFALL_TIMINGS");
        for (const char* row :
             {"shaders", "pictures", "models", "cube maps", "targets", "music", "\n  Intro ", "\n  Falling ",
              "\n  Tube ", "\n  Opening ", "\n  Climb ", "\n  Ballerina ", "\n  End "})
            EXPECT_NE(startup.find(row), std::string::npos) << row << " missing from\n" << startup;
        const size_t last = startup.rfind("start-up total: ");
        ASSERT_NE(last, std::string::npos) << startup;
        double total = 0.0;
        EXPECT_EQ(std::sscanf(startup.c_str() + last, "start-up total: %lf s\n", &total), 1);
        EXPECT_GT(total, 0.0);
        EXPECT_EQ(startup.find("start-up total: "), last) << "printed once";
        EXPECT_EQ(startup.back(), '\n');
        EXPECT_EQ(startup.find('\n', last), startup.size() - 1) << "the total is the last line";

        const float* spectrum = demo.music->spectrum;
        if (withMusic)
        {
            EXPECT_EQ(std::max_element(spectrum, spectrum + 512) - spectrum, 23);
            EXPECT_GT(spectrum[23], 0.6f);
        }
        else
        {
            EXPECT_EQ(std::count(spectrum, spectrum + 512, 0.0f), 512);
        }
        EXPECT_GT(demo.introScene->time, 0.0f);
        EXPECT_FALSE(demo.quitRequested);
    }
}

} // namespace
} // namespace QuillonGL
