// The generated piece, checked the way the show hears it: mixed to mono, 1024-sample spectra centred on
// moments of show time (music time = show time + the music's fixed lead over the show's clock).
#include "BeatGrid.h"
#include "music/BeatClock.h"
#include "music/MusicStream.h"
#include "platform/SpectrumAnalyzer.h"
#include "platform/WavDecoder.h"
#include "support/ChildProcess.h"
#include "support/FileFixtures.h"
#include "support/OutputCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace QuillonGL
{
namespace
{

constexpr double rate = 44100.0;
constexpr double showOffset = MusicStream::showLead;
constexpr double frameStep = 1.0 / 60.0;

const std::filesystem::path generator =
    std::filesystem::path(EMBERFALL_BINARY_DIR) / "tools/assetgen/assetgen-music";

// Runs the generator the build uses; true when it wrote `path` successfully.
bool Generate(const std::string& path)
{
    return Testing::RunCommand(Testing::ShellQuote(generator.string()) + " " + Testing::ShellQuote(path)) ==
           0;
}

// The piece as the current generator writes it. CTest runs every test in its own process, so the
// file is kept between them and made again only when the generator is newer; it is written under a
// name of its own and then renamed, so tests running side by side never read half a file.
std::string CurrentPiece()
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(EMBERFALL_BINARY_DIR) / "music-tests";
    const fs::path piece = dir / "music.wav";
    std::error_code error;
    fs::create_directories(dir, error);
    if (fs::exists(piece, error) &&
        fs::last_write_time(piece, error) >= fs::last_write_time(generator, error))
        return piece.string();
    const fs::path temporary = dir / ("music-" + std::to_string(getpid()) + ".wav");
    if (!Generate(temporary.string()))
        return "";
    fs::rename(temporary, piece, error);
    return error ? "" : piece.string();
}

class MusicTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        path = CurrentPiece();
        generated = !path.empty() && DecodeWavMono(path.c_str(), mono);
    }

    void SetUp() override { ASSERT_TRUE(generated) << "the generator did not write a readable " << path; }

    // The 512 magnitudes the show reads at `showTime`.
    static std::vector<float> SpectrumAt(double showTime)
    {
        std::vector<float> magnitudes(512, 0.0f);
        const long centre = std::lround((showTime + showOffset) * rate);
        if (centre - 512 >= 0 && centre + 512 <= static_cast<long>(mono.size()))
            ComputeSpectrum1024(&mono[centre - 512], magnitudes.data());
        return magnitudes;
    }

    // Bin `bin` at every frame (60 per second) of show time in [from, to).
    static std::vector<float> Track(int bin, double from, double to)
    {
        std::vector<float> values;
        for (double t = from; t < to; t += frameStep)
            values.push_back(SpectrumAt(t)[bin]);
        return values;
    }

    static double Mean(const std::vector<float>& v)
    {
        double sum = 0.0;
        for (float x : v)
            sum += x;
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    }

    template <typename T> static T Percentile(std::vector<T> v, double p)
    {
        std::sort(v.begin(), v.end());
        return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
    }

    static inline std::string path;
    static inline bool generated = false;
    static inline std::vector<float> mono;
};

// The generator's grid is the show's own clock: driven frame by frame as the show does, at any rate, the
// clock raises flag k in the frame that reaches grid time k, and the grid lies on the clock's 1.4 s steps.
TEST(MusicGridTest, IsWhereTheShowsBeatClockRaisesItsFlags)
{
    const Music::BeatGrid grid = Music::ClockGrid(206.0);
    for (size_t k = 0; k < grid.steps.size(); ++k)
        ASSERT_NEAR(grid.steps[k], 10.4 + 1.4 * double(k), 1e-3) << "step " << k;
    for (size_t k = 0; k < grid.halfSteps.size(); ++k)
        ASSERT_NEAR(grid.halfSteps[k], 9.7 + 0.7 * double(k), 1e-3) << "half step " << k;
    EXPECT_EQ(grid.steps.size(), 140u);
    EXPECT_EQ(grid.halfSteps.size(), 281u);

    for (float dt : {1.0f / 60.0f, 1.0f / 144.0f, 1.0f / 24.0f})
    {
        SCOPED_TRACE(dt);
        BeatClock clock;
        std::vector<double> steps, halfSteps;
        double before = 0.0, now = 0.0;
        size_t step = 0, halfStep = 0;
        for (; now < 206.0; before = now)
        {
            clock.Advance(dt);
            now += dt;
            // Flag k belongs to the frame (before, now] that holds grid time k; float timers may put it a
            // hair either side of a frame edge.
            if (clock.beatFlag)
            {
                ASSERT_LT(step, grid.steps.size());
                EXPECT_GT(grid.steps[step], before - 1e-3) << "step " << step;
                EXPECT_LE(grid.steps[step], now + 1e-3) << "step " << step;
                ++step;
            }
            if (clock.halfBeatFlag)
            {
                ASSERT_LT(halfStep, grid.halfSteps.size());
                EXPECT_GT(grid.halfSteps[halfStep], before - 1e-3) << "half step " << halfStep;
                EXPECT_LE(grid.halfSteps[halfStep], now + 1e-3) << "half step " << halfStep;
                ++halfStep;
            }
            clock.beatFlag = clock.halfBeatFlag = false;
        }
        EXPECT_EQ(step, grid.steps.size());
        EXPECT_EQ(halfStep, grid.halfSteps.size());
    }
}

TEST_F(MusicTest, IsStereo16BitAtFullRateLongEnoughAndBelowThePeakLimit)
{
    const std::vector<uint8_t> bytes = Testing::ReadFileBytes(path);
    ASSERT_GE(bytes.size(), 44u);
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8)); };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1u) << "integer PCM";
    EXPECT_EQ(u16(22), 2u) << "channels";
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u16(34), 16u) << "bits per sample";
    ASSERT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    const uint32_t dataBytes = u32(40);
    ASSERT_EQ(bytes.size(), 44u + dataBytes);
    const size_t frames = dataBytes / 4;
    EXPECT_GE(frames / rate, 208.0);

    // Sample peak at or below -1 dBFS, and a real stereo image: the side signal carries a fair share.
    const int limit = static_cast<int>(32768.0 * std::pow(10.0, -1.0 / 20.0));
    int peak = 0;
    double mid = 0.0, side = 0.0;
    for (size_t i = 0; i < frames; ++i)
    {
        const int l = static_cast<int16_t>(u16(44 + 4 * i));
        const int r = static_cast<int16_t>(u16(46 + 4 * i));
        peak = std::max({peak, std::abs(l), std::abs(r)});
        mid += 0.25 * (l + r) * (l + r);
        side += 0.25 * (l - r) * (l - r);
    }
    EXPECT_LE(peak, limit);
    EXPECT_GT(peak, limit / 2) << "the mix should use its headroom";
    EXPECT_GT(side / mid, 0.03) << "side energy relative to mid";
}

// The browser build analyses the same decoded samples with a portable transform; the scenes' reactions
// must not depend on which build plays, so every quarter second of the piece reads alike in both.
TEST_F(MusicTest, PortableTransformReadsTheSameSpectrumAsTheDesktops)
{
    float worst = 0.0f;
    double worstTime = 0.0;
    float loudest = 0.0f;
    std::vector<float> desktop(512);
    std::vector<float> portable(512);
    for (size_t centre = 512; centre + 512 <= mono.size(); centre += 44100 / 4)
    {
        ComputeSpectrum1024(&mono[centre - 512], desktop.data(), RealFFT1024);
        ComputeSpectrum1024(&mono[centre - 512], portable.data(), PortableRealFFT1024);
        for (int bin = 0; bin < 512; ++bin)
        {
            loudest = std::max(loudest, desktop[bin]);
            const float difference = std::abs(desktop[bin] - portable[bin]);
            if (difference > worst)
            {
                worst = difference;
                worstTime = static_cast<double>(centre) / rate;
            }
        }
    }
    // The comparison means something only over music, not silence.
    EXPECT_GT(loudest, 0.1f);
    EXPECT_LE(worst, 1e-4f) << "at " << worstTime << " s of the piece";
}

TEST_F(MusicTest, WritesTheSameBytesEveryRun)
{
    const std::string again = Testing::ScratchDir("music-again") + "/music.wav";
    ASSERT_TRUE(Generate(again));
    const std::vector<uint8_t> first = Testing::ReadFileBytes(path), second = Testing::ReadFileBytes(again);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second);
}

TEST_F(MusicTest, BassBandIsSilentUntilTheBassEntersAtFourSeconds)
{
    // The intro latches its start on bin 2 exceeding 0.005: nothing may trip it early.
    const std::vector<float> before = Track(2, 0.0, 3.8);
    EXPECT_LT(*std::max_element(before.begin(), before.end()), 0.005f);
    const std::vector<float> after = Track(2, 4.8, 9.0);
    EXPECT_GT(*std::min_element(after.begin(), after.end()), 0.015f) << "clearly above the threshold";
}

TEST_F(MusicTest, FallingPulsesTheBassBandsHarderThanTheIntro)
{
    for (int bin : {2, 4})
    {
        SCOPED_TRACE(bin);
        const std::vector<float> intro = Track(bin, 0.0, 9.0);
        const std::vector<float> falling = Track(bin, 46.0, 86.0);
        EXPECT_GT(Mean(falling), 2.0 * Mean(intro));
        // Pulsing with the beat, not a held tone: loud and quiet frames differ several times over.
        EXPECT_GT(Percentile(falling, 0.9), 3.0f * Percentile(falling, 0.1));
    }
}

TEST_F(MusicTest, TubeLightsBins14And16OnEveryBeat)
{
    for (int bin : {14, 16})
    {
        SCOPED_TRACE(bin);
        EXPECT_GT(Mean(Track(bin, 88.0, 107.0)), 2.0 * Mean(Track(bin, 46.0, 86.0)));
    }
    // Every 0.7 s window of the tube has a strong hit in one of the two bins.
    for (double beat = 87.2; beat + 0.7 < 107.5; beat += 0.7)
    {
        SCOPED_TRACE(beat);
        float strongest = 0.0f;
        for (int bin : {14, 16})
        {
            const std::vector<float> v = Track(bin, beat, beat + 0.7);
            strongest = std::max(strongest, *std::max_element(v.begin(), v.end()));
        }
        EXPECT_GT(strongest, 0.05f);
    }
}

TEST_F(MusicTest, SphereLandingIsAHeavyTransientNear110Seconds)
{
    auto energy = [](double t)
    {
        const std::vector<float> s = SpectrumAt(t);
        double e = 0.0;
        for (int i = 1; i < 100; ++i)
            e += s[i] * s[i];
        return e;
    };
    // Onset strength: a frame's energy against the second before it. The strongest onset between
    // 109 and 112 s must be the landing, and a big one.
    double strongest = 0.0, when = 0.0;
    for (double t = 109.0; t < 112.0; t += frameStep / 4)
    {
        double before = 0.0;
        int count = 0;
        for (double u = t - 1.0; u < t - 0.1; u += frameStep, ++count)
            before += energy(u);
        const double onset = energy(t) / (before / count + 1e-9);
        if (onset > strongest)
        {
            strongest = onset;
            when = t;
        }
    }
    EXPECT_NEAR(when, 110.2, 0.15);
    EXPECT_GT(strongest, 5.0);
}

// Where scenes react to the clock's flags, each flag falls on a hit in the band the scene's eyes are on:
// a kick (or as strong a low hit) on each step in the fall, the landing and the climb, a bright hit in
// bins 14 and 16 on each half step in the tube. Measured as the show sees it, against the band's median
// over the window: the energy in the 30 ms after each flag, and the rise across it (what a hit adds, not
// what a held or decaying sound keeps), which must beat the rises on the other sixteenths.
TEST_F(MusicTest, TheClocksFlagsLandOnTheStrongestHitsOfTheirBand)
{
    const Music::BeatGrid grid = Music::ClockGrid(206.0);
    const struct
    {
        const char* name;
        double from, to;
        bool halfSteps;
        std::vector<int> bins;
    } windows[] = {
        {"fall", 44.0, 87.0, false, {1, 2, 3}},
        {"tube", 87.0, 107.5, true, {14, 16}},
        {"landing", 107.5, 132.0, false, {1, 2, 3}},
        {"climb", 132.0, 165.5, false, {1, 2, 3}},
    };
    constexpr double hop = 0.001;
    for (const auto& w : windows)
    {
        SCOPED_TRACE(w.name);
        std::vector<double> energy;
        for (double t = w.from - 0.05; t < w.to + 0.05; t += hop)
        {
            const std::vector<float> s = SpectrumAt(t);
            double e = 0.0;
            for (int bin : w.bins)
                e += double(s[bin]) * s[bin];
            energy.push_back(e);
        }
        auto index = [&](double t) { return std::lround((t - (w.from - 0.05)) / hop); };
        std::vector<double> inWindow(energy.begin() + index(w.from), energy.begin() + index(w.to));
        const double median = Percentile(inWindow, 0.5);
        auto mean = [&](double from, double to)
        {
            double sum = 0.0;
            for (long i = index(from); i < index(to); ++i)
                sum += energy[i];
            return sum / double(index(to) - index(from)) / median;
        };
        auto rise = [&](double t) { return mean(t, t + 0.03) - mean(t - 0.04, t - 0.01); };

        std::vector<double> after, rises, offRises;
        int onsets = 0;
        const double period = w.halfSteps ? 0.7 : 1.4;
        for (double flag : w.halfSteps ? grid.halfSteps : grid.steps)
        {
            if (flag < w.from || flag >= w.to)
                continue;
            after.push_back(mean(flag, flag + 0.03));
            rises.push_back(rise(flag));
            for (int k = 1; k < 8; ++k)
                if (flag + period * k / 8 < w.to)
                    offRises.push_back(rise(flag + period * k / 8));
            // An onset: the band at least doubles within 25 ms, somewhere within 20 ms of the flag.
            bool onset = false;
            for (long i = index(flag - 0.02); i <= index(flag + 0.02) && !onset; ++i)
                onset = energy[i] > 2.0 * *std::min_element(energy.begin() + i - 25, energy.begin() + i) &&
                        energy[i] > median;
            onsets += onset;
        }
        const int flags = static_cast<int>(after.size());
        ASSERT_GT(flags, 10);
        const double afterLow = *std::min_element(after.begin(), after.end());
        const double riseMedian = Percentile(rises, 0.5), offRiseHigh = Percentile(offRises, 0.9);
        std::printf(
            "%-8s %3d flags: %5.1f%% within 20 ms of an onset of the band; energy after a flag / band "
            "median: lowest %.2f, median %.2f; rise at flags %.2f, other sixteenths (90th pct) %.2f\n",
            w.name, flags, 100.0 * onsets / flags, afterLow, Percentile(after, 0.5), riseMedian, offRiseHigh);
        EXPECT_EQ(onsets, flags) << "flags without a hit";
        EXPECT_GT(Percentile(after, 0.5), 2.5) << "typical flag";
        EXPECT_GT(afterLow, 1.5) << "weakest flag";
        EXPECT_GT(*std::min_element(rises.begin(), rises.end()), 1.0) << "a flag on a held sound";
        EXPECT_GT(riseMedian, 2.0 * offRiseHigh) << "off-beat hits as strong as the flags'";
    }
}

// The dense middle of the piece (44 to 165.5 s) is bright and clear: the 8 kHz octave no more than about
// 10 dB under the 250 Hz one, the low end present but not swamping the mids, and no harsh peak between
// 2 and 6 kHz. Octaves are summed from the show's own spectrum (bin i around i * 43 Hz).
TEST_F(MusicTest, DenseMiddleIsBrightAndTight)
{
    const double centres[] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};
    std::vector<double> power(std::size(centres), 0.0);
    for (double t = 44.0; t < 165.5; t += 0.05)
    {
        const std::vector<float> s = SpectrumAt(t);
        for (size_t o = 0; o < std::size(centres); ++o)
        {
            const double binHz = rate / 1024.0;
            const int low = std::max(1, int(std::ceil(centres[o] / std::sqrt(2.0) / binHz)));
            const int high = int(std::floor(centres[o] * std::sqrt(2.0) / binHz));
            for (int bin = low; bin <= high; ++bin)
                power[o] += double(s[bin]) * s[bin];
        }
    }
    auto db = [&](size_t o) { return 10.0 * std::log10(power[o] / power[2]); };
    std::printf("octaves against 250 Hz (dB):");
    for (size_t o = 0; o < std::size(centres); ++o)
        std::printf(" %g Hz %+.1f", centres[o], db(o));
    std::printf("\n");
    EXPECT_GT(db(7), -10.5) << "8 kHz octave";
    EXPECT_LT(db(0), 6.0) << "63 Hz octave: tight low end";
    EXPECT_GT(db(0), -3.0) << "63 Hz octave: still a solid bottom";
    // No harshness: the presence octaves do not stick out above the mids.
    EXPECT_LT(db(5), db(3));
    EXPECT_LT(db(6), db(3));
}

TEST_F(MusicTest, ClimbHoldsBin6Throughout)
{
    const std::vector<float> climb = Track(6, 132.0, 165.5);
    EXPECT_GT(Percentile(climb, 0.01), 0.02f) << "steady, with no gaps";
    EXPECT_GT(Mean(climb), 1.8 * Mean(Track(6, 46.0, 86.0)));
}

TEST_F(MusicTest, EndsInSilenceBy206Seconds)
{
    float loudest = 0.0f;
    for (double t = 206.0; t < 207.8; t += frameStep)
    {
        const std::vector<float> s = SpectrumAt(t);
        loudest = std::max(loudest, *std::max_element(s.begin(), s.end()));
    }
    EXPECT_LT(loudest, 1e-4f);
    // ...and the outro is still music shortly before.
    EXPECT_GT(Mean(Track(2, 190.0, 195.0)), 0.01);
}

} // namespace
} // namespace QuillonGL
