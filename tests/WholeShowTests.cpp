// The whole show through its real time line: every frame updated at a coarse rate, as a slow machine
// would run it, and a few frames drawn in each scene's window.
#include "CapturedFrame.h"
#include "ShowRenderer.h"
#include "demo/DemoOne.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace QuillonGL
{
namespace
{

struct Picture
{
    int brightest = 0;
    double litShare = 0.0;
};

Picture Measure(const CapturedFrame& frame)
{
    Picture picture;
    size_t lit = 0;
    for (size_t i = 0; i + 2 < frame.rgb.size(); i += 3)
    {
        const int level = std::max({frame.rgb[i], frame.rgb[i + 1], frame.rgb[i + 2]});
        picture.brightest = std::max(picture.brightest, level);
        lit += level > 24 ? 1 : 0;
    }
    picture.litShare = static_cast<double>(lit) / static_cast<double>(frame.width * frame.height);
    return picture;
}

TEST(WholeShowTest, EveryScenesWindowShowsAPictureAndTheShowEndsByItself)
{
    constexpr double fps = 4.0;
    ShowRenderer show(fps);
    std::string error;
    ASSERT_TRUE(show.Open(160, 90, error)) << error;

    const char* names[7] = {"Intro", "Falling", "Tube", "Opening", "Climb", "Ballerina", "End"};
    double start = 0.0;
    for (int scene = 0; scene < 7; ++scene)
    {
        const double end = show.demo->sceneEndTimes[scene];
        // A quarter, a half and three quarters into the window: clear of the fades at its ends.
        for (double share : {0.25, 0.5, 0.75})
        {
            const double time = start + share * (end - start);
            show.AdvanceTo(static_cast<long long>(std::floor(time * fps)));
            CapturedFrame frame;
            show.Render(frame);
            const Picture picture = Measure(frame);
            EXPECT_GT(picture.brightest, 60) << names[scene] << " at " << time << " s";
            EXPECT_GT(picture.litShare, 0.01) << names[scene] << " at " << time << " s";
        }
        start = end;
    }

    EXPECT_FALSE(show.demo->quitRequested);
    show.AdvanceTo(static_cast<long long>(206.0 * fps) + 1);
    EXPECT_TRUE(show.demo->quitRequested) << "the show ends by itself after 206 s";
}

} // namespace
} // namespace QuillonGL
