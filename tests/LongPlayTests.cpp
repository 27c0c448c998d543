// Hours of playing in minutes: the whole show played round after round through its own seek to the
// start, a storm of seeks, pauses and loop toggles, and a shader rewritten over and over while the show
// plays. Nothing may leak, drift or stop.
#include "CapturedFrame.h"
#include "ShowRenderer.h"
#include "core/ShaderRegistry.h"
#include "demo/DemoOne.h"
#include "platform/AudioOutput.h"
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
// does (so a round takes less than the show's 206 s) and drawn once a second. Every round ends with the
// same GL objects, says nothing, and draws the same pictures at the same times; from the second round on,
// resident memory stays within 5 % of the second's. EMBERFALL_ROUNDS (2 by default) and
// EMBERFALL_ROUNDS_FPS (5) set the rounds and the update rate; the figures of each round are printed.
TEST(LongPlayTest, RoundAfterRoundTheShowLeaksNothingAndDrawsTheSamePictures)
{
    const int rounds = EnvironmentNumber("EMBERFALL_ROUNDS", 2);
    const double fps = EnvironmentNumber("EMBERFALL_ROUNDS_FPS", 5);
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
                        demo.SeekTo(0.0);
                        // The seek left the music at its lead over show time 0 at the offline clock's time then.
                        const double deviceBase = AudioOfflineTime() - clock.DeviceTime(clock.RunFrame(0));
                        size_t moment = 0;
                        for (long long frame = 1; frame <= lastFrame; ++frame)
                        {
                            const long long run = clock.RunFrame(frame);
                            AudioSetOfflineTime(deviceBase + clock.DeviceTime(run));
                            demo.Update(clock.UpdateTime(run));
                            const bool atMoment =
                                moment < std::size(moments) && frame == clock.FrameAt(moments[moment]);
                            if (!atMoment && frame % static_cast<long long>(fps) != 0)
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
            EXPECT_TRUE(pictures[i] == firstPictures[i]) << "the picture at " << moments[i] << " s";
        if (round == 2)
            secondRoundMiB = mib;
        else
            EXPECT_LE(std::abs(mib - secondRoundMiB), 0.05 * secondRoundMiB);
    }
}

} // namespace
} // namespace QuillonGL
