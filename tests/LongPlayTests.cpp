// Hours of playing in minutes: the whole show played round after round through its own seek to the
// start, a storm of seeks, pauses and loop toggles, and a shader rewritten over and over while the show
// plays. Nothing may leak, drift or stop.
#include "core/ShaderRegistry.h"
#include "demo/CapturedFrame.h"
#include "demo/DemoOne.h"
#include "demo/ShowRenderer.h"
#include "platform/AudioOutput.h"
#include "support/ChildProcess.h"
#include "support/FileFixtures.h"
#include "support/GLObjects.h"
#include "support/OutputCapture.h"

#include <GLFW/glfw3.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace QuillonGL
{
namespace
{

using Testing::ExpectNoGrowth;
using Testing::LiveObjects;

// The process's resident memory in MiB.
double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int EnvironmentNumber(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

// Sends a key press to the show as the shell's key callback would.
void Press(DemoOne& demo, int key)
{
    demo.OnKey(key, GLFW_PRESS);
    demo.OnKey(key, GLFW_RELEASE);
}

// The whole show played again and again in one process, each round begun with the show's own seek to its
// start (the Home key's), updated at a fixed rate on the audio layer's offline clock as the capture tool
// does (so a round takes less than the show's 206 s) and drawn every other second. Every round ends with the
// same GL objects, says nothing, and draws the same pictures at the same times; resident memory at the end
// of the last round is within 5 % of the second's. EMBERFALL_ROUNDS (2 by default) and
// EMBERFALL_ROUNDS_FPS (4) set the rounds and the update rate; the figures of each round are printed.
TEST(LongPlayTest, RoundAfterRoundTheShowLeaksNothingAndDrawsTheSamePictures)
{
    const int rounds = EnvironmentNumber("EMBERFALL_ROUNDS", 2);
    const double fps = EnvironmentNumber("EMBERFALL_ROUNDS_FPS", 4);
    constexpr int width = 320, height = 180;
    ShowRenderer show(fps);
    std::string error;
    ASSERT_TRUE(show.Open(width, height, error)) << error;
    DemoOne& demo = *show.demo;
    demo.RememberStart();
    const CaptureClock& clock = show.clock;
    const long long lastFrame = clock.FrameAt(206.0) + 1;
    // Compared from round to round: one moment in each scene's window.
    const double moments[] = {20.0, 60.0, 97.0, 110.0, 149.0, 174.0, 194.0};

    std::vector<std::vector<uint8_t>> firstPictures;
    LiveObjects firstObjects;
    double secondRoundMiB = 0.0;
    for (int round = 1; round <= rounds; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::vector<uint8_t>> pictures;
        std::string printed;
        std::string said = Testing::CaptureStderr(
            [&]
            {
                printed = Testing::CaptureStdout(
                    [&]
                    {
                        // Each round on the offline clock as a fresh run has it. Where the clock stood
                        // 206 s later, the music's place comes out a rounding error apart and now and then
                        // a sample earlier, and the spectrum with it: pictures 1 apart in a few values.
                        AudioSetOfflineTime(clock.DeviceTime(clock.RunFrame(0)));
                        demo.SeekTo(0.0);
                        // The seek left the music at its lead over show time 0 at the offline clock's time
                        // then.
                        const double deviceBase = AudioOfflineTime() - clock.DeviceTime(clock.RunFrame(0));
                        size_t moment = 0;
                        for (long long frame = 1; frame <= lastFrame; ++frame)
                        {
                            const long long run = clock.RunFrame(frame);
                            AudioSetOfflineTime(deviceBase + clock.DeviceTime(run));
                            demo.Update(clock.UpdateTime(run));
                            const bool atMoment =
                                moment < std::size(moments) && frame == clock.FrameAt(moments[moment]);
                            if (!atMoment && frame % static_cast<long long>(2 * fps) != 0)
                                continue;
                            show.frame = frame;
                            CapturedFrame picture;
                            show.Render(picture);
                            if (atMoment)
                            {
                                pictures.push_back(picture.rgb);
                                ++moment;
                            }
                        }
                    });
            });
        said += printed;
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_TRUE(demo.quitRequested) << "the round reached the show's end";
        demo.quitRequested = false;
        const LiveObjects objects = LiveObjects::Count();
        const double mib = ResidentMiB();
        std::printf("round %d: resident %.1f MiB; GL objects: %s; error lines: %d\n", round, mib,
                    objects.Describe().c_str(), static_cast<int>(std::count(said.begin(), said.end(), '\n')));
        EXPECT_EQ(said, "");
        ASSERT_EQ(pictures.size(), std::size(moments));
        if (round == 1)
        {
            firstPictures = pictures;
            firstObjects = objects;
            continue;
        }
        ExpectNoGrowth(firstObjects, objects, "after round " + std::to_string(round));
        for (size_t i = 0; i < pictures.size(); ++i)
        {
            int differing = 0, largest = 0;
            for (size_t b = 0; b < pictures[i].size() && b < firstPictures[i].size(); ++b)
            {
                const int difference = std::abs(pictures[i][b] - firstPictures[i][b]);
                differing += difference != 0;
                largest = std::max(largest, difference);
            }
            EXPECT_TRUE(pictures[i] == firstPictures[i])
                << "the picture at " << moments[i] << " s: " << differing << " values differ, by up to "
                << largest;
        }
        // The software driver's working memory comes and goes by tens of MiB from round to round (up to 10 %
        // in a round of ten); what must not happen is a climb from the second round to the last.
        if (round == 2)
            secondRoundMiB = mib;
        else if (round == rounds)
        {
            EXPECT_LE(std::abs(mib - secondRoundMiB), 0.05 * secondRoundMiB);
        }
    }
}

// One live frame as the shell makes it, a sixtieth of a second after the last on the GLFW clock (which a
// seek puts at its target), its picture read when asked for.
double LiveFrame(DemoOne& demo, CapturedFrame* picture)
{
    glfwSetTime(glfwGetTime() + 1.0 / 60.0);
    const double time = demo.FrameTime();
    demo.Update(time);
    demo.Render(time);
    if (picture != nullptr)
        picture->ReadBackBuffer(demo.settings.windowWidth, demo.settings.windowHeight);
    glfwSwapBuffers(demo.window);
    return time;
}

// A show ready to play live from its start, seekable as the program's is. rand() is put where a run of the
// program starts it, so the show draws the numbers the capture tool's own process draws.
bool OpenLive(ShowRenderer& show, int width, int height)
{
    std::srand(1);
    std::string error;
    if (!show.Open(width, height, error))
    {
        ADD_FAILURE() << error;
        return false;
    }
    show.demo->RememberStart();
    glfwSetTime(0.0);
    return true;
}

double MeanDifference(const CapturedFrame& a, const CapturedFrame& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i)
        sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return a.rgb.empty() ? 255.0 : sum / double(a.rgb.size());
}

// The capture tool's still at show time t at this size, run as its own program, so that nothing this
// process did before can touch it; empty when it could not be made.
CapturedFrame CaptureToolStill(double time, int width, int height)
{
    const std::string path = Testing::ScratchDir("long-play-still") + "/" + std::to_string(time) + ".png";
    std::remove(path.c_str());
    const std::string tool = std::string(EMBERFALL_BINARY_DIR) + "/emberfall-capture";
    const int code = Testing::RunCommand(Testing::ShellQuote(tool) + " --still " + std::to_string(time) +
                                         " --size " + std::to_string(width) + "x" + std::to_string(height) +
                                         " --out " + Testing::ShellQuote(path) + " >/dev/null 2>&1");
    EXPECT_EQ(code, 0) << "the capture tool at " << time << " s";
    return Testing::ReadPng(path);
}

// A seek's landing frame is the capture tool's frame of that time, value for value.
void ExpectTheSameFrame(const CapturedFrame& landed, const CapturedFrame& captured)
{
    ASSERT_FALSE(captured.rgb.empty()) << "no still from the capture tool";
    ASSERT_EQ(landed.rgb.size(), captured.rgb.size());
    EXPECT_TRUE(landed.rgb == captured.rgb) << "mean difference " << MeanDifference(landed, captured);
}

// 500 random steers from a fixed seed, a few between frames as a restless viewer would give them: seeks by
// every seek key and to any time, pauses and resumes, loop toggles. The show says nothing, makes no GL
// objects, and a last seek lands on its target's frame: the capture tool's frame of that time.
TEST(LongPlayTest, FiveHundredSeeksPausesAndLoopTogglesLeaveTheShowWhole)
{
    constexpr int width = 160, height = 90;
    constexpr double lastSeek = 123.4;
    CapturedFrame afterStorm;
    {
        ShowRenderer show(60.0);
        ASSERT_TRUE(OpenLive(show, width, height));
        DemoOne& demo = *show.demo;
        // Whatever the first frames make is made before the count.
        for (int i = 0; i < 12; ++i)
            LiveFrame(demo, nullptr);
        const LiveObjects before = LiveObjects::Count();

        const int keys[] = {GLFW_KEY_LEFT,  GLFW_KEY_RIGHT, GLFW_KEY_PAGE_UP, GLFW_KEY_PAGE_DOWN,
                            GLFW_KEY_HOME,  GLFW_KEY_1,     GLFW_KEY_4,       GLFW_KEY_7,
                            GLFW_KEY_SPACE, GLFW_KEY_L,     GLFW_KEY_SPACE,   GLFW_KEY_L};
        std::mt19937 random(38);
        int steers = 0, seekFrames = 0;
        const std::string said = Testing::CaptureStderr(
            [&]
            {
                while (steers < 500)
                {
                    const int burst = std::uniform_int_distribution<int>(1, 6)(random);
                    for (int i = 0; i < burst && steers < 500; ++i, ++steers)
                    {
                        const int pick = std::uniform_int_distribution<int>(0, int(std::size(keys)))(random);
                        if (pick == int(std::size(keys)))
                            demo.pendingSeek = std::uniform_real_distribution<double>(0.0, 206.0)(random);
                        else
                            Press(demo, keys[pick]);
                    }
                    seekFrames += demo.pendingSeek >= 0.0;
                    const int frames = std::uniform_int_distribution<int>(1, 3)(random);
                    for (int i = 0; i < frames; ++i)
                        LiveFrame(demo, nullptr);
                }
                // Played, not looping, for the last seek: as the fresh show below is.
                if (demo.paused)
                    Press(demo, GLFW_KEY_SPACE);
                if (demo.looping)
                    Press(demo, GLFW_KEY_L);
                demo.pendingSeek = lastSeek;
                LiveFrame(demo, &afterStorm);
            });
        EXPECT_EQ(said, "");
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        ExpectNoGrowth(before, LiveObjects::Count(), "after the storm");
        std::printf("%d steers, %d frames with a seek\n", steers, seekFrames);
        EXPECT_NEAR(demo.shownTime, show.clock.ShowTime(show.clock.FrameAt(lastSeek)), 1e-9);
        EXPECT_GT(*std::max_element(afterStorm.rgb.begin(), afterStorm.rgb.end()), 60);
    }
    ExpectTheSameFrame(afterStorm, CaptureToolStill(lastSeek, width, height));
}

// The frame a seek lands on is the capture tool's frame of that time, whatever seeks came before: one
// show seeks to the Opening first, then into the Tube and the Climb (scenes that draw random numbers),
// then back to the Opening. The stills run as the tool's own program; the live show starts rand() as a
// program does.
TEST(LongPlayTest, AfterAnEarlierSeekASeekStillLandsOnTheCaptureToolsFrame)
{
    constexpr int width = 160, height = 90;
    const struct
    {
        double time;
        const char* route;
    } seeks[] = {
        {123.4, "the show's first seek, into the Opening"},
        {97.0, "back into the Tube"},
        {150.0, "forward into the Climb"},
        {123.4, "back into the Opening after earlier seeks"},
    };
    std::vector<CapturedFrame> landed(std::size(seeks));
    {
        ShowRenderer show(60.0);
        ASSERT_TRUE(OpenLive(show, width, height));
        for (int i = 0; i < 12; ++i)
            LiveFrame(*show.demo, nullptr);
        for (size_t i = 0; i < std::size(seeks); ++i)
        {
            show.demo->pendingSeek = seeks[i].time;
            EXPECT_NEAR(LiveFrame(*show.demo, &landed[i]),
                        show.clock.ShowTime(show.clock.FrameAt(seeks[i].time)), 1e-9);
            // A few frames played on, so the next seek leaves a scene in motion.
            for (int frame = 0; frame < 3; ++frame)
                LiveFrame(*show.demo, nullptr);
        }
    }
    std::map<double, CapturedFrame> stills;
    for (size_t i = 0; i < std::size(seeks); ++i)
    {
        SCOPED_TRACE(seeks[i].route);
        if (stills.count(seeks[i].time) == 0)
            stills[seeks[i].time] = CaptureToolStill(seeks[i].time, width, height);
        ExpectTheSameFrame(landed[i], stills[seeks[i].time]);
    }
}

} // namespace
} // namespace QuillonGL

namespace QuillonGL
{
namespace
{

// A data folder of its own for a test that rewrites shaders: every entry of the repository's data/ linked,
// but Shaders/ copied, so the repository's shaders are never touched.
std::string DataFolderWithOwnShaders(const std::string& name)
{
    namespace fs = std::filesystem;
    const fs::path root = Testing::ScratchDir(name);
    const fs::path data = root / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::absolute("data")))
    {
        const fs::path to = data / entry.path().filename();
        if (entry.path().filename() == "Shaders")
            fs::copy(entry.path(), to, fs::copy_options::recursive);
        else
            fs::create_directory_symlink(entry.path(), to);
    }
    return root.string();
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

double MeanLevel(const CapturedFrame& picture)
{
    double sum = 0.0;
    for (uint8_t value : picture.rgb)
        sum += value;
    return picture.rgb.empty() ? 0.0 : sum / double(picture.rgb.size());
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The shader of the screen passes rewritten 100 times while the show plays the Intro in a loop, as a
// developer saving as they type would: in turn a valid version (the picture as it is, or its backdrop
// turned negative, which the Intro's dark frames make plain) and a broken one. The show never stops; a broken
// version keeps the program last built on screen, says what is wrong once and puts its first line in the
// overlay; a valid one takes over and clears the line.
TEST(LongPlayTest, AShaderRewrittenAHundredTimesWhilePlayingKeepsTheLastValidProgram)
{
    constexpr int width = 160, height = 90;
    const std::filesystem::path home = std::filesystem::current_path();
    const std::string root = DataFolderWithOwnShaders("shader-edits");
    std::filesystem::current_path(root);
    const std::string file = "data/Shaders/screenQuadShader.fs";
    const std::string original = ReadText(file);
    const std::string negative = [&]
    {
        std::string text = original;
        const std::string line =
            "    FragColor = vec4(mix(colour, fadeColor.rgb, clamp(fadeAmount, 0.0, 1.0)), 1.0);";
        const size_t at = text.find(line);
        if (at != std::string::npos)
            text.replace(
                at, line.size(),
                "    FragColor = vec4(1.0 - mix(colour, fadeColor.rgb, clamp(fadeAmount, 0.0, 1.0)), 1.0);");
        return text;
    }();
    ASSERT_NE(negative, original)
        << "the screen pass's shader no longer has the line this test turns negative";
    const std::string broken = original.substr(0, original.rfind('}')) + "    undeclaredThing = 1.0;\n}\n";

    ShaderRegistry::Instance().entries.clear();
    {
        ShowRenderer show(60.0);
        ASSERT_TRUE(OpenLive(show, width, height));
        DemoOne& demo = *show.demo;
        demo.overlayVisible = true;
        for (int i = 0; i < 12; ++i)
            LiveFrame(demo, nullptr);
        demo.pendingSeek = 20.0;
        LiveFrame(demo, nullptr);

        // Looped, the Intro plays on for as long as the edits take.
        Press(demo, GLFW_KEY_L);
        CapturedFrame reference;
        LiveFrame(demo, &reference);
        const double darkLevel = MeanLevel(reference);

        double previous = demo.shownTime;
        bool lastValidNegative = false;
        int frames = 0, stood = 0;
        for (int edit = 0; edit < 100; ++edit)
        {
            SCOPED_TRACE("edit " + std::to_string(edit));
            const bool valid = edit % 2 == 0;
            if (valid)
                lastValidNegative = edit % 4 == 2;
            {
                std::ofstream out(file, std::ios::trunc);
                out << (!valid ? broken : lastValidNegative ? negative : original);
            }
            // The show looks at its shaders' files a few times a second and plays on meanwhile: each version
            // is on screen within a second (every edit changes whether the error line is there).
            const auto written = std::chrono::steady_clock::now();
            CapturedFrame picture;
            const std::string printed = Testing::CaptureStdout(
                [&]
                {
                    do
                    {
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        const double time = LiveFrame(demo, &picture);
                        ++frames;
                        // Moving on, or back to the looped Intro's start.
                        stood += !(time > previous || time < 0.1);
                        previous = time;
                    } while (ShaderRegistry::Instance().ErrorLine().empty() != valid &&
                             std::chrono::steady_clock::now() - written < std::chrono::seconds(1));
                });
            const std::string line = ShaderRegistry::Instance().ErrorLine();
            const std::vector<std::string> overlay = demo.OverlayLines(demo.shownTime);
            EXPECT_EQ(line.empty(), valid) << line;
            ASSERT_EQ(overlay.size(), valid ? 2u : 3u);
            if (!valid)
            {
                EXPECT_EQ(overlay[2], line.substr(0, 100));
            }
            // Said once for the programs built from the file: what is wrong, or that it builds again.
            EXPECT_EQ(Count(printed, " failed; the program it had stays\n"), valid ? 0u : 1u) << printed;
            EXPECT_EQ(Count(printed, " builds again\n"), valid && edit > 0 ? 1u : 0u) << printed;
            // The Intro's frames are dark (a mean level of about 19 of 255 here); its backdrop drawn negative
            // lifts them to about 65.
            const double level = MeanLevel(picture);
            EXPECT_EQ(level > darkLevel + 20.0, lastValidNegative)
                << "mean level " << level << ", the Intro's " << darkLevel;
        }
        EXPECT_EQ(stood, 0) << "frames that did not move the show on";
        EXPECT_FALSE(demo.quitRequested);
        std::printf("%d frames over 100 rewrites, from %.2f s of the looped Intro to %.2f s\n", frames, 20.0,
                    demo.shownTime);
    }
    std::filesystem::current_path(home);
}

} // namespace
} // namespace QuillonGL
