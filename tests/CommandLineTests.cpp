#include "app/QuillonDemo.h"
#include "demo/CapturedFrame.h"
#include "demo/DemoOne.h"
#include "demo/PlayOptions.h"
#include "music/MusicStream.h"
#include "platform/AudioOutput.h"
#include "support/ChildProcess.h"
#include "support/FileFixtures.h"
#include "support/OutputCapture.h"

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace QuillonGL
{
namespace
{

struct Parsed
{
    bool help, launcher, windowed;
    int width, height;
    double start;
};

TEST(PlayOptionsTest, GoodArgumentsSetWhatTheySay)
{
    const struct
    {
        std::vector<const char*> args;
        Parsed expected;
    } cases[] = {
        {{}, {false, false, false, 0, 0, 0.0}},
        {{"--launcher"}, {false, true, false, 0, 0, 0.0}},
        {{"--windowed", "--size", "1280x720"}, {false, false, true, 1280, 720, 0.0}},
        {{"--size=640x360", "--windowed"}, {false, false, true, 640, 360, 0.0}},
        {{"--start", "50"}, {false, false, false, 0, 0, 50.0}},
        {{"--start=206"}, {false, false, false, 0, 0, 206.0}},
        {{"--start", "0", "--launcher", "--size", "1x8192"}, {false, true, false, 1, 8192, 0.0}},
        {{"--windowed", "--windowed"}, {false, false, true, 0, 0, 0.0}},
        {{"--start", "87.25", "--windowed"}, {false, false, true, 0, 0, 87.25}},
        {{"-h"}, {true, false, false, 0, 0, 0.0}},
        {{"--help", "--start", "3"}, {true, false, false, 0, 0, 3.0}},
    };
    for (const auto& c : cases)
    {
        std::vector<const char*> argv = {"emberfall"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        PlayOptions options;
        std::string error;
        const std::string label = argv.size() > 1 ? argv[1] : "(none)";
        ASSERT_TRUE(options.Parse(int(argv.size()), argv.data(), error)) << label << ": " << error;
        EXPECT_EQ(options.help, c.expected.help) << label;
        EXPECT_EQ(options.launcher, c.expected.launcher) << label;
        EXPECT_EQ(options.windowed, c.expected.windowed) << label;
        EXPECT_EQ(options.width, c.expected.width) << label;
        EXPECT_EQ(options.height, c.expected.height) << label;
        EXPECT_EQ(options.start, c.expected.start) << label;
    }
}

TEST(PlayOptionsTest, BadArgumentsAreRefusedWithAReasonAndLeaveTheOptionsAlone)
{
    const struct
    {
        std::vector<const char*> args;
        const char* reason;
    } cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"50"}, "unknown option '50'"},
        {{"--start"}, "needs a value"},
        {{"--start", "-1"}, "0 to 206"},
        {{"--start", "206.01"}, "0 to 206"},
        {{"--start", "abc"}, "0 to 206"},
        {{"--start", "nan"}, "0 to 206"},
        {{"--start", "5s"}, "0 to 206"},
        {{"--size", "1280"}, "WxH"},
        {{"--size", "0x720"}, "WxH"},
        {{"--size", "1280x-720"}, "WxH"},
        {{"--size", "9000x720"}, "WxH"},
        {{"--size", "640x360", "--size=800x600"}, "given twice"},
        {{"--start", "1", "--start=2"}, "given twice"},
        {{"--launcher=yes"}, "takes no value"},
    };
    for (const auto& c : cases)
    {
        std::vector<const char*> argv = {"emberfall"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        PlayOptions options;
        options.start = 7.0;
        std::string error;
        EXPECT_FALSE(options.Parse(int(argv.size()), argv.data(), error)) << argv[1];
        EXPECT_NE(error.find(c.reason), std::string::npos) << argv[1] << ": " << error;
        EXPECT_EQ(options.start, 7.0) << argv[1];
    }
}

TEST(PlayOptionsTest, OptionsReachTheDemoAndNoneLeaveItAsBuilt)
{
    DemoOne plain;
    PlayOptions().ApplyTo(plain);
    EXPECT_FALSE(plain.showLauncher);
    EXPECT_NE(plain.settings.flags & WindowSettings::fullscreen, 0u);
    EXPECT_EQ(plain.settings.windowWidth, 1920);
    EXPECT_EQ(plain.settings.windowHeight, 1080);
    EXPECT_EQ(plain.startTime, 0.0);

    DemoOne chosen;
    PlayOptions options;
    options.launcher = options.windowed = true;
    options.width = 640;
    options.height = 360;
    options.start = 12.5;
    options.ApplyTo(chosen);
    EXPECT_TRUE(chosen.showLauncher);
    EXPECT_EQ(chosen.settings.flags & WindowSettings::fullscreen, 0u);
    EXPECT_EQ(chosen.settings.windowWidth, 640);
    EXPECT_EQ(chosen.settings.windowHeight, 360);
    EXPECT_EQ(chosen.startTime, 12.5);
}

// The program itself: a usage error prints the usage and exits 2, without a display, so before any
// window; --help prints it and exits 0.
TEST(PlayOptionsTest, TheProgramRefusesBadArgumentsBeforeAnyWindow)
{
    const std::string show = std::string(EMBERFALL_BINARY_DIR) + "/emberfall";
    const std::string out = Testing::ScratchDir("play-usage") + "/out.txt";
    const struct
    {
        const char* args;
        int code;
        const char* text;
    } cases[] = {
        {"--bogus", 2, "emberfall: unknown option '--bogus'\nUsage: emberfall"},
        {"--start 300", 2,
         "emberfall: --start wants a show time from 0 to 206 seconds, not '300'\nUsage: emberfall"},
        {"--size", 2, "emberfall: option '--size' needs a value\nUsage: emberfall"},
        {"--help", 0, "Usage: emberfall [--launcher] [--windowed] [--size WxH] [--start T]\n"},
    };
    for (const auto& c : cases)
    {
        const int code = Testing::RunCommand("env -u DISPLAY " + Testing::ShellQuote(show) + " " + c.args +
                                             " >" + Testing::ShellQuote(out) + " 2>&1");
        const std::vector<uint8_t> bytes = Testing::ReadFileBytes(out);
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(code, c.code) << c.args;
        EXPECT_EQ(text.rfind(c.text, 0), 0u) << c.args << ": " << text;
    }
}

// The show as the shell runs it, keeping the first picture it draws after loading, then stopping.
class FirstPictureDemo : public DemoOne
{
public:
    void Load() override
    {
        DemoOne::Load();
        loaded = true;
    }

    void Update(double time) override
    {
        DemoOne::Update(time);
        if (loaded && shownAt < 0.0)
        {
            shownAt = time;
            musicAt = AudioChannelPosition(music->channel);
        }
    }

    void Render(double time) override
    {
        DemoOne::Render(time);
        if (picture.rgb.empty())
            picture.ReadBackBuffer(settings.windowWidth, settings.windowHeight);
        quitRequested = true;
    }

    bool loaded = false;
    CapturedFrame picture;
    double shownAt = -1.0;
    double musicAt = -1.0;
};

double MeanDifference(const CapturedFrame& a, const CapturedFrame& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / double(a.rgb.size());
}

// The capture tool's frames at 60 fps just before show time t and at t, at this size, as it writes them,
// run as its own program so that nothing this process did before can touch them.
std::vector<CapturedFrame> CaptureAround(double time, int width, int height)
{
    const std::string dir = Testing::ScratchDir("capture-around-" + std::to_string(int(time * 100)));
    const std::string tool = std::string(EMBERFALL_BINARY_DIR) + "/emberfall-capture";
    const long long at = std::llround(time * 60.0);
    char range[64];
    std::snprintf(range, sizeof(range), " --from %.3f --to %.3f", (at - 1.2) / 60.0, (at + 0.6) / 60.0);
    const int code = Testing::RunCommand(Testing::ShellQuote(tool) + range + " --size " +
                                         std::to_string(width) + "x" + std::to_string(height) + " --out " +
                                         Testing::ShellQuote(dir + "/") + " >/dev/null 2>&1");
    EXPECT_EQ(code, 0);
    std::vector<CapturedFrame> frames;
    for (long long frame = at - 1; frame <= at && code == 0; ++frame)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "/frame_%06lld.png", frame);
        frames.push_back(Testing::ReadPng(dir + name));
    }
    return frames;
}

std::vector<CapturedFrame> CaptureAroundFifty(int width, int height)
{
    return CaptureAround(50.0, width, height);
}

// Started at 50 s, the first picture is the one a run from the start shows at 50 s (the capture tool's
// frame 3000 at 60 fps), not merely some picture of the right scene: even the frame before it is much
// further from it.
TEST(PlayStartTest, StartingAtFiftySecondsShowsWhatARunFromTheStartShowsThere)
{
    constexpr int width = 160, height = 90;
    FirstPictureDemo demo;
    PlayOptions options;
    options.windowed = true;
    options.width = width;
    options.height = height;
    options.start = 50.0;
    options.ApplyTo(demo);
    Testing::CaptureStderr([&] { demo.Run(&demo); });
    ASSERT_EQ(demo.exitCode, 0);
    ASSERT_EQ(demo.picture.rgb.size(), size_t(width * height * 3));
    EXPECT_GE(demo.shownAt, 50.0);
    EXPECT_LT(demo.shownAt, 50.5);
    // The music plays on from where the picture of 50 s is heard.
    EXPECT_NEAR(demo.musicAt, 50.0 + MusicStream::showLead, 0.25);

    const std::vector<CapturedFrame> frames = CaptureAroundFifty(width, height);
    ASSERT_EQ(frames.size(), 2u);
    const CapturedFrame& before = frames[0];
    const CapturedFrame& at50 = frames[1];
    ASSERT_EQ(at50.rgb.size(), demo.picture.rgb.size());
    ASSERT_EQ(before.rgb.size(), demo.picture.rgb.size());
    const double same = MeanDifference(demo.picture, at50);
    const double earlier = MeanDifference(demo.picture, before);
    EXPECT_LT(same, 0.5) << "frame before " << earlier;
    EXPECT_LT(same * 4.0, earlier) << "same " << same;
}

// The show as the shell runs it, pressing the keys of one step after each frame it draws, through the
// shell's own key callback, and keeping the picture of the frame that follows each step.
class ScriptedDemo : public DemoOne
{
public:
    explicit ScriptedDemo(std::vector<std::vector<int>> steps) : steps(std::move(steps)) {}

    void Render(double time) override
    {
        DemoOne::Render(time);
        if (step > 0)
        {
            CapturedFrame& picture = pictures.emplace_back();
            picture.ReadBackBuffer(settings.windowWidth, settings.windowHeight);
            shownAt.push_back(time);
        }
        if (step == steps.size())
        {
            quitRequested = true;
            return;
        }
        for (int key : steps[step])
        {
            KeyCallback(window, key, 0, GLFW_PRESS, 0);
            KeyCallback(window, key, 0, GLFW_RELEASE, 0);
        }
        ++step;
    }

    std::vector<std::vector<int>> steps;
    size_t step = 0;
    std::vector<CapturedFrame> pictures;
    std::vector<double> shownAt;
};

struct SeekStep
{
    const char* route; // how the step's picture was reached; null: not compared
    std::vector<int> keys;
    double at; // the show time of the frame after the keys
};

// Plays from `start` in a small window, pressing each step's keys after a frame, and compares the picture
// after each compared step with the capture tool's frame at its time (and the frame before it, which must
// be much further off).
void ExpectSeeksLandWhereARunFromTheStartIs(double start, const std::vector<SeekStep>& steps)
{
    constexpr int width = 160, height = 90;
    std::vector<std::vector<int>> keys;
    for (const SeekStep& step : steps)
        keys.push_back(step.keys);
    ScriptedDemo demo(keys);
    PlayOptions options;
    options.windowed = true;
    options.width = width;
    options.height = height;
    options.start = start;
    options.ApplyTo(demo);
    Testing::CaptureStderr([&] { demo.Run(&demo); });
    ASSERT_EQ(demo.exitCode, 0);
    ASSERT_EQ(demo.pictures.size(), steps.size());
    std::map<double, std::vector<CapturedFrame>> captured;
    for (size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE("step " + std::to_string(i));
        // A frame after a seek shows the target; the clock has not moved on yet.
        EXPECT_NEAR(demo.shownAt[i], steps[i].at, 1e-9);
        if (steps[i].route == nullptr)
            continue;
        SCOPED_TRACE(steps[i].route);
        // One capture per time, however many routes lead there.
        if (captured.count(steps[i].at) == 0)
            captured[steps[i].at] = CaptureAround(steps[i].at, width, height);
        const std::vector<CapturedFrame>& frames = captured[steps[i].at];
        ASSERT_EQ(frames.size(), 2u);
        ASSERT_EQ(demo.pictures[i].rgb.size(), frames[1].rgb.size());
        ASSERT_EQ(demo.pictures[i].rgb.size(), frames[0].rgb.size());
        const double same = MeanDifference(demo.pictures[i], frames[1]);
        const double earlier = MeanDifference(demo.pictures[i], frames[0]);
        EXPECT_LT(same, 0.5) << "frame before " << earlier;
        EXPECT_LT(same * 4.0, earlier) << "same " << same;
    }
}

// However a seek reaches 50 s (back, from a pause, within a loop, forward), the picture that follows is
// the capture tool's frame at 50 s: the scenes were brought back to their start and stepped again.
TEST(PlaySeekTest, EverySeekToFiftySecondsShowsWhatARunFromTheStartShowsThere)
{
    ExpectSeeksLandWhereARunFromTheStartIs(
        55.0, {
                  {"back from 55 s", {GLFW_KEY_LEFT}, 50.0},
                  {nullptr, {GLFW_KEY_SPACE, GLFW_KEY_RIGHT}, 55.0},
                  {"back while paused", {GLFW_KEY_LEFT}, 50.0},
                  {nullptr, {GLFW_KEY_SPACE, GLFW_KEY_L, GLFW_KEY_RIGHT}, 55.0},
                  {"back within a loop", {GLFW_KEY_LEFT}, 50.0},
                  {nullptr, {GLFW_KEY_L, GLFW_KEY_HOME}, 0.0},
                  {"forward from 0 s", std::vector<int>(10, GLFW_KEY_RIGHT), 50.0},
              });
}

// Back from near the end into the scenes whose frames draw random numbers (pollen, branches, the tubes'
// pulses): the generator and every scene are back where a run from the start has them.
TEST(PlaySeekTest, SeeksBackIntoLaterScenesShowWhatARunFromTheStartShowsThere)
{
    const std::vector<int> fourRight(4, GLFW_KEY_RIGHT);
    std::vector<int> climbAndFourRight = fourRight;
    climbAndFourRight.insert(climbAndFourRight.begin(), GLFW_KEY_5);
    ExpectSeeksLandWhereARunFromTheStartIs(
        200.0,
        {
            {"End, 10 s back", {GLFW_KEY_LEFT, GLFW_KEY_LEFT}, 190.0},
            {nullptr, {GLFW_KEY_L, GLFW_KEY_5}, 132.0},
            {"Climb, stepped on from the looped scene's start, kept", fourRight, 152.0},
            {"Tube, its start and 10 s on", {GLFW_KEY_L, GLFW_KEY_3, GLFW_KEY_RIGHT, GLFW_KEY_RIGHT}, 97.0},
            {"Climb, from the show's start", climbAndFourRight, 152.0},
        });
}

} // namespace
} // namespace QuillonGL
