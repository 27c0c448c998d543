#include "platform/AudioOutput.h"
#include "platform/SpectrumAnalyzer.h"
#include "platform/WavDecoder.h"
#include "support/FileFixtures.h"
#include "support/OutputCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace QuillonGL
{
namespace
{

using Testing::ScratchDir;
using Testing::WavBytes;

std::vector<float> Sine(double frequency, float amplitude, int count, double rate = 44100.0)
{
    std::vector<float> out(count);
    for (int i = 0; i < count; ++i)
        out[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / rate));
    return out;
}

int PeakBin(const std::vector<float>& magnitudes)
{
    return static_cast<int>(std::max_element(magnitudes.begin(), magnitudes.end()) - magnitudes.begin());
}

TEST(SpectrumTest, ToneLandsInItsBinAtFullScale)
{
    struct Case
    {
        double frequency;
        float amplitude;
        int bin;
        float low, high;
    };
    const Case cases[] = {
        {1000.0, 1.0f, 23, 0.85f, 1.01f},                     // 23.2 bins: a little scalloping
        {100 * 44100.0 / 1024.0, 1.0f, 100, 0.999f, 1.001f},  // exactly on a bin centre
        {100 * 44100.0 / 1024.0, 0.25f, 100, 0.249f, 0.251f}, // magnitudes scale with amplitude
        {5000.0, 0.5f, 116, 0.42f, 0.51f},
    };
    // The desktop's transform and the portable one the browser build uses.
    for (const RealFFTFunction fft : {RealFFT1024, PortableRealFFT1024})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.frequency);
            SCOPED_TRACE(fft == RealFFT1024 ? "build's transform" : "portable transform");
            const std::vector<float> tone = Sine(c.frequency, c.amplitude, 1024);
            std::vector<float> magnitudes(512, -1.0f);
            ComputeSpectrum1024(tone.data(), magnitudes.data(), fft);
            EXPECT_EQ(PeakBin(magnitudes), c.bin);
            EXPECT_GE(magnitudes[c.bin], c.low);
            EXPECT_LE(magnitudes[c.bin], c.high);
            // The Hann window keeps the tone's energy near its bin.
            EXPECT_LT(magnitudes[c.bin + 10], 0.01f * c.amplitude);
            EXPECT_LT(magnitudes[c.bin - 10], 0.01f * c.amplitude);
            for (float m : magnitudes)
                EXPECT_GE(m, 0.0f);
        }
}

TEST(SpectrumTest, SilenceReadsZeroEverywhere)
{
    const std::vector<float> silence(1024, 0.0f);
    std::vector<float> magnitudes(512, 7.0f);
    ComputeSpectrum1024(silence.data(), magnitudes.data());
    EXPECT_EQ(std::count(magnitudes.begin(), magnitudes.end(), 0.0f), 512);
}

// `frames` frames of a constant value per channel, encoded in the given sample format.
std::string ConstantFrames(uint16_t formatTag, uint16_t bits, const std::vector<float>& values, int frames)
{
    std::string out;
    for (int f = 0; f < frames; ++f)
        for (float v : values)
        {
            if (formatTag == 3)
            {
                char bytes[4];
                std::memcpy(bytes, &v, 4);
                out.append(bytes, 4);
                continue;
            }
            if (bits == 8)
            {
                out.push_back(static_cast<char>(static_cast<uint8_t>(128 + std::lround(v * 128))));
                continue;
            }
            const int64_t full = int64_t(1) << (bits - 1);
            const int64_t q = std::clamp<int64_t>(std::llround(v * full), -full, full - 1);
            for (int i = 0; i < bits / 8; ++i)
                out.push_back(static_cast<char>((q >> (8 * i)) & 0xff));
        }
    return out;
}

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    static const std::string dir = ScratchDir("AudioTests");
    const std::string path = dir + "/" + name;
    Testing::WriteFileBytes(path, bytes);
    return path;
}

TEST(WavDecoderTest, DecodesEveryFormatToMonoAt44100)
{
    struct Case
    {
        const char* name;
        uint16_t formatTag, bits, channels;
        uint32_t rate;
    };
    const Case cases[] = {
        {"pcm8-mono", 1, 8, 1, 44100},         {"pcm16-stereo", 1, 16, 2, 44100},
        {"pcm24-stereo", 1, 24, 2, 44100},     {"pcm32-mono", 1, 32, 1, 44100},
        {"float-stereo", 3, 32, 2, 44100},     {"pcm16-mono-22k", 1, 16, 1, 22050},
        {"float-stereo-48k", 3, 32, 2, 48000},
    };
    const int frames = 4800;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Left 0.75 and right 0.25: only an average of the two reads 0.5.
        const std::vector<float> values =
            c.channels == 2 ? std::vector<float>{0.75f, 0.25f} : std::vector{0.5f};
        const std::string path = WriteFile(std::string(c.name) + ".wav",
                                           WavBytes(c.formatTag, c.bits, c.channels, c.rate,
                                                    ConstantFrames(c.formatTag, c.bits, values, frames)));
        std::vector<float> samples(3, 9.0f);
        ASSERT_TRUE(DecodeWavMono(path.c_str(), samples));
        const double expected = frames * 44100.0 / c.rate;
        EXPECT_NEAR(static_cast<double>(samples.size()), expected, 64.0);
        // Away from the resampler's edges every sample is the mixed constant.
        for (size_t i = 100; i + 100 < samples.size(); ++i)
            ASSERT_NEAR(samples[i], 0.5f, 0.01f) << "sample " << i;
    }
}

TEST(WavDecoderTest, RefusesMissingTruncatedAndCorruptFiles)
{
    const std::string good = WavBytes(1, 16, 2, 44100, ConstantFrames(1, 16, {0.5f, 0.5f}, 1000));
    std::string badFormat = good;
    badFormat[20] = 0x77; // an unknown format tag
    std::string zeroChannels = good;
    zeroChannels[22] = 0;
    std::string noise(4000, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);

    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"header-only", good.substr(0, 12)},
        {"cut-in-format", good.substr(0, 30)},
        {"cut-in-data", good.substr(0, good.size() / 2)},
        {"unknown-format", badFormat},
        {"zero-channels", zeroChannels},
        {"noise", noise},
        {"riff-noise", "RIFF\x10\0\0\0WAVE" + noise},
        // Found by fuzzing: a data chunk of no bytes, which the reader returns as a null pointer.
        {"empty-data",
         []
         {
             const std::vector<uint8_t> bytes = Testing::ReadFileBytes("tests/fixtures/wav-empty-data.wav");
             return std::string(bytes.begin(), bytes.end());
         }()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile(std::string(c.name) + ".wav", c.bytes);
        std::vector<float> samples(3, 9.0f);
        EXPECT_FALSE(DecodeWavMono(path.c_str(), samples));
        EXPECT_TRUE(samples.empty());
    }
    std::vector<float> samples(3, 9.0f);
    EXPECT_FALSE(DecodeWavMono("tests/no-such-file.wav", samples));
    EXPECT_TRUE(samples.empty());
    EXPECT_FALSE(DecodeWavMono(nullptr, samples));
}

// A rate outside 8..384 kHz is a corrupt header, and more than an hour of sound is refused before it is
// decoded: a 4 kB file declaring 1 Hz used to resample into an hour and a quarter of sound.
TEST(WavDecoderTest, RatesAndLengthsOutsideTheLimitsAreRefused)
{
    const size_t small = 4000;
    struct Case
    {
        const char* name;
        uint32_t rate;
        size_t size;
        bool decodes;
    };
    const Case cases[] = {
        {"1-hz", 1, small, false},           {"7999-hz", 7999, small, false},
        {"8000-hz", 8000, small, true},      {"384000-hz", 384000, small, true},
        {"384001-hz", 384001, small, false}, {"over-an-hour", 8000, 3600 * 8000 + 8000, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = WavBytes(1, 8, 1, c.rate, std::string(c.size, '\x80'));
        std::vector<float> samples;
        EXPECT_EQ(DecodeWavMono(file.data(), file.size(), samples), c.decodes);
        if (c.decodes)
            EXPECT_NEAR(static_cast<double>(samples.size()), c.size * 44100.0 / c.rate, 64.0);
        else
            EXPECT_TRUE(samples.empty());
    }
}

// The spectrum and the mixer count on samples within -1..1. A float file may hold anything, not-a-number
// included, and resampling a full-scale square wave overshoots; both must still decode within full scale.
TEST(WavDecoderTest, DecodedSoundStaysWithinFullScale)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> wild = {0.5f, nan, 4.0f, -3.0f, inf, -inf};
    std::string floats;
    for (int f = 0; f < 100; ++f)
        for (float v : wild)
            floats.append(reinterpret_cast<const char*>(&v), sizeof v);
    std::vector<int16_t> square;
    for (int f = 0; f < 800; ++f)
        square.push_back((f / 4) % 2 == 0 ? 32767 : -32768);

    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"float-out-of-range", WavBytes(3, 32, 1, 44100, floats)},
        {"square-8k", WavBytes(1, 16, 1, 8000, Testing::Pcm16(square))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<float> samples;
        ASSERT_TRUE(DecodeWavMono(c.bytes.data(), c.bytes.size(), samples));
        float peak = 0.0f;
        int outside = 0;
        for (float s : samples)
        {
            outside += !(std::isfinite(s) && s >= -1.0f && s <= 1.0f);
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_EQ(outside, 0);
        EXPECT_EQ(peak, 1.0f);
        std::vector<float> magnitudes(512);
        ComputeSpectrumAround(samples, static_cast<int64_t>(samples.size() / 2), magnitudes.data());
        EXPECT_TRUE(std::all_of(magnitudes.begin(), magnitudes.end(),
                                [](float m) { return std::isfinite(m) && m <= 2.0f; }));
    }
    // At the file's own rate nothing is resampled: clipped values stay, non-numbers become silence.
    std::vector<float> samples;
    ASSERT_TRUE(DecodeWavMono(cases[0].bytes.data(), cases[0].bytes.size(), samples));
    ASSERT_EQ(samples.size(), 600u);
    const float expected[] = {0.5f, 0.0f, 1.0f, -1.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(samples[i], expected[i]) << "sample " << i;
}

// The name as the show writes it: back-slashes between folders.
std::wstring WideWindowsName(const std::string& path)
{
    std::wstring out;
    for (char c : path)
        out.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(c));
    return out;
}

// Stereo 16-bit music: one second of 1 kHz in both channels, then one second of 3 kHz on the left only.
std::string TwoToneStereo()
{
    std::string data;
    for (int i = 0; i < 2 * 44100; ++i)
    {
        const bool first = i < 44100;
        const float tone =
            static_cast<float>(std::sin(2.0 * std::numbers::pi * (first ? 1000.0 : 3000.0) * i / 44100.0));
        const float left = 0.999f * tone, right = first ? left : 0.0f;
        for (float v : {left, right})
        {
            const int16_t q = static_cast<int16_t>(std::lround(v * 32767));
            data.push_back(static_cast<char>(q & 0xff));
            data.push_back(static_cast<char>((q >> 8) & 0xff));
        }
    }
    return WavBytes(1, 16, 2, 44100, data);
}

// Every test leaves the layer freed and on the device clock.
class AudioLayerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        AudioStop();
        AudioFree();
        AudioUseOfflineClock(false);
    }
};

TEST_F(AudioLayerTest, OfflineClockReadsTheSpectrumAtTheCallersTime)
{
    const std::string path = WriteFile("two-tone.wav", TwoToneStereo());
    ASSERT_TRUE(AudioUseOfflineClock(true));
    ASSERT_TRUE(AudioInit(-1, 44100, 0));
    const uint32_t sample =
        AudioSampleLoad(WideWindowsName(path).c_str(), 1, AudioSampleMono | AudioWideName);
    ASSERT_NE(sample, 0u);
    const uint32_t channel = AudioSampleGetChannel(sample, false);
    ASSERT_NE(channel, 0u);
    std::vector<float> spectrum(512, 0.0f);
    EXPECT_FALSE(AudioChannelGetData(channel, spectrum.data(), AudioDataFFT1024)) << "not playing yet";
    ASSERT_TRUE(AudioChannelPlay(channel, false));

    struct Case
    {
        double time;
        int bin; // -1: silence
        float low, high;
    };
    // The left-only tone reads half as loud: the layer mixes the two channels down.
    const Case cases[] = {
        {0.5, 23, 0.85f, 1.01f}, {1.5, 70, 0.42f, 0.51f}, {2.5, -1, 0, 0}, {0.25, 23, 0.85f, 1.01f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        AudioSetOfflineTime(c.time);
        EXPECT_DOUBLE_EQ(AudioChannelPosition(channel), c.time);
        std::fill(spectrum.begin(), spectrum.end(), -1.0f);
        ASSERT_TRUE(AudioChannelGetData(channel, spectrum.data(), AudioDataFFT1024));
        if (c.bin < 0)
        {
            EXPECT_EQ(std::count(spectrum.begin(), spectrum.end(), 0.0f), 512);
            continue;
        }
        EXPECT_EQ(PeakBin(spectrum), c.bin);
        EXPECT_GE(spectrum[c.bin], c.low);
        EXPECT_LE(spectrum[c.bin], c.high);
    }
    EXPECT_FALSE(AudioChannelGetData(channel, spectrum.data(), 0x80000003u))
        << "only the 1024-point FFT is offered";
    EXPECT_FALSE(AudioUseOfflineClock(false)) << "the clock is chosen before initialising";
}

// Moving a channel on the offline clock: it makes the new position audible at once and plays on from
// there as the offline time advances.
TEST_F(AudioLayerTest, OfflineChannelPlaysOnFromWhereItWasMoved)
{
    const std::string path = WriteFile("two-tone.wav", TwoToneStereo());
    ASSERT_TRUE(AudioUseOfflineClock(true));
    ASSERT_TRUE(AudioInit(-1, 44100, 0));
    const uint32_t channel = AudioSampleGetChannel(
        AudioSampleLoad(WideWindowsName(path).c_str(), 1, AudioSampleMono | AudioWideName), false);
    ASSERT_NE(channel, 0u);
    EXPECT_FALSE(AudioChannelSetPosition(channel, 1.0)) << "not playing yet";
    AudioSetOfflineTime(2.0); // loading took two seconds
    ASSERT_TRUE(AudioChannelPlay(channel, false));
    AudioSetOfflineTime(2.3);
    EXPECT_NEAR(AudioChannelPosition(channel), 0.3, 1e-9) << "started when play was called";

    ASSERT_TRUE(AudioChannelSetPosition(channel, 1.2));
    EXPECT_NEAR(AudioChannelPosition(channel), 1.2, 1e-9);
    AudioSetOfflineTime(2.6);
    EXPECT_NEAR(AudioChannelPosition(channel), 1.5, 1e-9);
    std::vector<float> spectrum(512, 0.0f);
    ASSERT_TRUE(AudioChannelGetData(channel, spectrum.data(), AudioDataFFT1024));
    EXPECT_EQ(PeakBin(spectrum), 70) << "the second tone";

    ASSERT_TRUE(AudioChannelSetPosition(channel, -4.0));
    EXPECT_NEAR(AudioChannelPosition(channel), 0.0, 1e-9) << "before the start means the start";
    EXPECT_FALSE(AudioChannelSetPosition(channel + 1, 1.0)) << "unknown channel";
    EXPECT_FALSE(AudioChannelSetPosition(0, 1.0));
}

// A paused channel holds its place on the offline clock (and on a fake device standing for one), can be
// moved while paused, and plays on from there once resumed; play resumes it too.
TEST_F(AudioLayerTest, PausedChannelHoldsItsPlaceAndPlaysOnFromWhereItWasPut)
{
    const std::string path = WriteFile("two-tone.wav", TwoToneStereo());
    ASSERT_TRUE(AudioUseOfflineClock(true));
    ASSERT_TRUE(AudioInit(-1, 44100, 0));
    AudioSetOfflineDevice(true);
    const uint32_t channel = AudioSampleGetChannel(
        AudioSampleLoad(WideWindowsName(path).c_str(), 1, AudioSampleMono | AudioWideName), false);
    ASSERT_NE(channel, 0u);
    EXPECT_FALSE(AudioChannelPause(channel, true)) << "not playing yet";
    ASSERT_TRUE(AudioChannelPlay(channel, false));
    const struct
    {
        const char* step;
        int pause;       // -1 leaves it, 0 resumes, 1 pauses
        double moveTo;   // negative: not moved
        double time;     // the offline clock afterwards
        double position; // its place then
        bool heard;      // whether a device would be playing it
    } steps[] = {
        {"playing", -1, -1.0, 0.4, 0.4, true},      {"paused", 1, -1.0, 0.9, 0.4, false},
        {"paused again", 1, -1.0, 1.0, 0.4, false}, {"moved while paused", -1, 1.5, 1.6, 1.5, false},
        {"resumed", 0, -1.0, 1.8, 1.7, true},       {"paused once more", 1, -1.0, 2.0, 1.7, false},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.step);
        if (step.pause >= 0)
        {
            ASSERT_TRUE(AudioChannelPause(channel, step.pause == 1));
        }
        if (step.moveTo >= 0.0)
        {
            ASSERT_TRUE(AudioChannelSetPosition(channel, step.moveTo));
        }
        AudioSetOfflineTime(step.time);
        EXPECT_NEAR(AudioChannelPosition(channel), step.position, 1e-9);
        // A paused channel is not heard: a show following the device holds its own time meanwhile.
        EXPECT_NEAR(AudioChannelDevicePosition(channel), step.heard ? step.position : -1.0, 1e-9);
    }
    ASSERT_TRUE(AudioChannelPlay(channel, false));
    AudioSetOfflineTime(2.1);
    EXPECT_NEAR(AudioChannelPosition(channel), 1.8, 1e-9) << "play resumes from where it was paused";
    std::vector<float> spectrum(512, 0.0f);
    ASSERT_TRUE(AudioChannelGetData(channel, spectrum.data(), AudioDataFFT1024));
    EXPECT_EQ(PeakBin(spectrum), 70);
    EXPECT_FALSE(AudioChannelPause(channel + 1, true)) << "unknown channel";
}

// Held on the offline clock, a channel on a real device follows the time the caller sets, as it would
// offline, while the device plays silence; let go, it plays on the device from where it was put.
TEST_F(AudioLayerTest, HeldOnTheOfflineClockTheDeviceWaitsForTheCaller)
{
    const std::string path = WriteFile("two-tone.wav", TwoToneStereo());
    if (!AudioInit(-1, 44100, 0))
        GTEST_SKIP() << "no output device, not even SDL's dummy one";
    const uint32_t channel = AudioSampleGetChannel(
        AudioSampleLoad(WideWindowsName(path).c_str(), 1, AudioSampleMono | AudioWideName), false);
    ASSERT_NE(channel, 0u);
    AudioHoldOnOfflineClock(true);
    AudioSetOfflineTime(0.0);
    ASSERT_TRUE(AudioChannelPlay(channel, true));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_DOUBLE_EQ(AudioChannelPosition(channel), 0.0) << "the device does not move a held channel";
    AudioSetOfflineTime(1.25);
    EXPECT_DOUBLE_EQ(AudioChannelPosition(channel), 1.25);
    EXPECT_EQ(AudioChannelDevicePosition(channel), -1.0) << "nothing is heard meanwhile";
    std::vector<float> spectrum(512, 0.0f);
    ASSERT_TRUE(AudioChannelGetData(channel, spectrum.data(), AudioDataFFT1024));
    EXPECT_EQ(PeakBin(spectrum), 70);

    AudioHoldOnOfflineClock(false);
    const auto moved = std::chrono::steady_clock::now();
    ASSERT_TRUE(AudioChannelSetPosition(channel, 0.5));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const double position = AudioChannelPosition(channel);
    const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - moved).count();
    // Behind the wall clock only by a late audio thread on a loaded machine; never by a whole restart.
    EXPECT_GT(position, 0.5 + since - 0.1);
    EXPECT_LT(position, 0.5 + since + 0.05);
}

TEST_F(AudioLayerTest, BadMusicGivesASilentShowWithAZeroSpectrum)
{
    const std::string good = TwoToneStereo();
    struct Case
    {
        const char* name;
        std::string bytes;
        bool write;
    };
    const Case cases[] = {
        {"missing.wav", "", false},
        {"truncated.wav", good.substr(0, good.size() - 1000), true},
        {"corrupt.wav", "RIFF????WAVEfmt " + std::string(200, '\x7f'), true},
    };
    for (bool offline : {true, false})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (offline ? " offline" : " device"));
            const std::string path =
                c.write ? WriteFile(c.name, c.bytes) : ScratchDir("AudioTestsMissing") + "/" + c.name;
            ASSERT_TRUE(AudioUseOfflineClock(offline));
            ASSERT_TRUE(AudioInit(-1, 44100, 0));
            const uint32_t sample =
                AudioSampleLoad(WideWindowsName(path).c_str(), 1, AudioSampleMono | AudioWideName);
            EXPECT_EQ(sample, 0u);
            const uint32_t channel = AudioSampleGetChannel(sample, false);
            EXPECT_EQ(channel, 0u);
            EXPECT_FALSE(AudioChannelPlay(channel, false));
            std::vector<float> spectrum(512, 0.0f);
            EXPECT_FALSE(AudioChannelGetData(channel, spectrum.data(), AudioDataFFT1024));
            EXPECT_EQ(std::count(spectrum.begin(), spectrum.end(), 0.0f), 512);
            EXPECT_TRUE(AudioStop());
            EXPECT_TRUE(AudioFree());
        }
}

TEST_F(AudioLayerTest, NoOutputDeviceMeansNoSampleAndNoSpectrum)
{
    const std::string path = WriteFile("two-tone.wav", TwoToneStereo());
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(AudioInit(-1, 44100, 0));
    previous ? setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(AudioSampleLoad(WideWindowsName(path).c_str(), 1, AudioSampleMono | AudioWideName), 0u);
    EXPECT_FALSE(AudioInit(3, 44100, 0)) << "only the default output";
}

TEST_F(AudioLayerTest, DeviceClockFollowsPlaybackUntilStopped)
{
    const std::string path = WriteFile("two-tone.wav", TwoToneStereo());
    ASSERT_TRUE(AudioInit(-1, 44100, 0));
    EXPECT_FALSE(AudioInit(-1, 44100, 0)) << "already initialised";
    const uint32_t channel = AudioSampleGetChannel(
        AudioSampleLoad(WideWindowsName(path).c_str(), 1, AudioSampleMono | AudioWideName), false);
    ASSERT_NE(channel, 0u);
    EXPECT_EQ(AudioSampleGetChannel(channel - 0x10000u, true), 0u) << "one channel per sample";
    // Taken before playing starts: the device may run ahead while this thread waits to be scheduled.
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(AudioChannelPlay(channel, false));
    auto waited = [&]
    { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    // A loaded machine may start the device late, so wait for it (bounded) instead of for a fixed time.
    double position = 0.0;
    while ((position = AudioChannelPosition(channel)) < 0.3 && waited() < 5.0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(position, 0.3);
    // Never ahead of the time that passed by more than one device buffer (23 ms) and some slack.
    EXPECT_LT(position, waited() + 0.05);
    std::vector<float> spectrum(512, 0.0f);
    ASSERT_TRUE(AudioChannelGetData(channel, spectrum.data(), AudioDataFFT1024));
    EXPECT_EQ(PeakBin(spectrum), 23);
    EXPECT_GT(spectrum[23], 0.8f);

    // Moved into the second tone: audible at once, and the device plays on from there.
    const auto moved = std::chrono::steady_clock::now();
    ASSERT_TRUE(AudioChannelSetPosition(channel, 1.2));
    auto sinceMove = [&]
    { return std::chrono::duration<double>(std::chrono::steady_clock::now() - moved).count(); };
    position = AudioChannelPosition(channel);
    EXPECT_GE(position, 1.2);
    EXPECT_LE(position, 1.2 + sinceMove() + 1e-3);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double before = sinceMove();
    position = AudioChannelPosition(channel);
    const double after = sinceMove();
    // Ahead of the wall clock by one device buffer at most; behind it by a late audio thread on a loaded
    // machine, but not by a restart or a lost move.
    EXPECT_GT(position, 1.2 + before - 0.1);
    EXPECT_LT(position, 1.2 + after + 0.05);
    ASSERT_TRUE(AudioChannelGetData(channel, spectrum.data(), AudioDataFFT1024));
    EXPECT_EQ(PeakBin(spectrum), 70);

    EXPECT_TRUE(AudioStop());
    std::vector<float> kept(512, 5.0f);
    EXPECT_FALSE(AudioChannelGetData(channel, kept.data(), AudioDataFFT1024));
    EXPECT_EQ(kept[23], 5.0f) << "a failed read leaves the array as it was";
    EXPECT_TRUE(AudioFree());
    EXPECT_FALSE(AudioFree());
    EXPECT_FALSE(AudioChannelPlay(channel, false)) << "freed channels are gone";
}

} // namespace
} // namespace QuillonGL
