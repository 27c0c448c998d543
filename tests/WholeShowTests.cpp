// The whole show through its real time line: every frame updated at a coarse rate, as a slow machine
// would run it, and a few frames drawn in each scene's window.
#include "demo/CapturedFrame.h"
#include "demo/DemoOne.h"
#include "demo/ShowRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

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

// The picture `frame` averaged over boxes of `factor` x `factor` pixels, as floats: what is left is the
// size of glows, blurs and sprites, not the edges' aliasing.
std::vector<float> BoxDown(const CapturedFrame& frame, int factor)
{
    const int w = frame.width / factor, h = frame.height / factor;
    std::vector<float> out(static_cast<size_t>(w) * h * 3, 0.0f);
    for (int y = 0; y < h * factor; ++y)
        for (int x = 0; x < w * factor; ++x)
            for (int c = 0; c < 3; ++c)
                out[(static_cast<size_t>(y / factor) * w + x / factor) * 3 + c] +=
                    frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3 + c];
    for (float& v : out)
        v /= static_cast<float>(factor * factor);
    return out;
}

// The 95th percentile over pixels of the difference of two pictures of one size (mean over channels).
float Percentile95(const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> differences;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
        differences.push_back(
            (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2])) / 3.0f);
    const size_t at = differences.size() * 95 / 100;
    std::nth_element(differences.begin(), differences.begin() + static_cast<long>(at), differences.end());
    return differences[at];
}

// Glows, blurs and sprites are sized against the picture's height, so the show drawn at two sizes and
// averaged down to one looks the same: the 95th percentile of the pixels' difference at most 4 of 255. The
// times: the Intro's title cloud, the Tube's flashing title, the Climb's blur and depth of field, the
// Ballerina's, the End's. In the Climb at 270 lines the blur's steps are a quarter of a texel and linear
// filtering widens it a little (see the blur's test): 4.9 there. With the blur and sprites sized in
// pixels, 1920x1080 against 480x270 measured up to 35.
TEST(WholeShowTest, TheShowLooksTheSameAtEverySize)
{
    constexpr double fps = 10.0;
    struct Moment
    {
        double time;
        float limit;
    };
    const Moment moments[] = {{20.0, 4.0f}, {97.0, 4.0f}, {149.0, 5.5f}, {174.0, 4.0f}, {194.0, 4.0f}};
    std::vector<std::vector<float>> pictures[2];
    const int heights[2] = {540, 270};
    for (int size = 0; size < 2; ++size)
    {
        // Both runs draw the same random numbers, as two runs of the program would.
        std::srand(1);
        ShowRenderer show(fps);
        std::string error;
        ASSERT_TRUE(show.Open(heights[size] * 16 / 9, heights[size], error)) << error;
        for (const Moment& moment : moments)
        {
            show.AdvanceTo(static_cast<long long>(std::floor(moment.time * fps)));
            CapturedFrame frame;
            show.Render(frame);
            pictures[size].push_back(BoxDown(frame, heights[size] / 135));
        }
        show.Close();
    }
    for (size_t i = 0; i < std::size(moments); ++i)
        EXPECT_LE(Percentile95(pictures[0][i], pictures[1][i]), moments[i].limit)
            << "at " << moments[i].time << " s";
}

} // namespace
} // namespace QuillonGL
