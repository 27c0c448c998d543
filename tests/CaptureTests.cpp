#include "FrameAccumulator.h"
#include "ProgressBar.h"
#include "VideoEncoder.h"
#include "demo/CaptureClock.h"
#include "demo/CaptureOptions.h"
#include "demo/CapturedFrame.h"
#include "demo/DemoOne.h"
#include "demo/MusicReport.h"
#include "demo/ShowRenderer.h"
#include "music/BeatClock.h"
#include "music/MusicStream.h"
#include "platform/AudioOutput.h"
#include "platform/WavDecoder.h"
#include "support/ChildProcess.h"
#include "support/FileFixtures.h"
#include "support/GLFixture.h"
#include "support/OutputCapture.h"

#include <GLFW/glfw3.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

namespace QuillonGL
{
namespace
{

namespace fs = std::filesystem;
using Testing::ScratchDir;

const std::string tool = std::string(EMBERFALL_BINARY_DIR) + "/emberfall-capture";

struct ToolResult
{
    int exitCode = -1;
    std::string err;
};

// Runs the capture tool in `dir` (the repository root when empty) and returns its exit code and
// standard error.
ToolResult RunTool(const std::string& args, const std::string& dir = "")
{
    const std::string errFile = ScratchDir("capture-stderr") + "/err.txt";
    const std::string command = (dir.empty() ? std::string() : "cd " + Testing::ShellQuote(dir) + " && ") +
                                Testing::ShellQuote(tool) + " " + args + " >/dev/null 2>" +
                                Testing::ShellQuote(errFile);
    ToolResult result;
    result.exitCode = Testing::RunCommand(command);
    const std::vector<uint8_t> err = Testing::ReadFileBytes(errFile);
    result.err.assign(err.begin(), err.end());
    return result;
}

std::string RunAndRead(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

// Writes a 16-bit mono 44.1 kHz WAV: silence for `silentSeconds`, then a 1 kHz tone for `toneSeconds`.
void WriteWav(const std::string& path, double silentSeconds, double toneSeconds)
{
    const int rate = 44100;
    const int silent = int(silentSeconds * rate);
    const int count = silent + int(toneSeconds * rate);
    std::vector<int16_t> samples(count, 0);
    for (int i = silent; i < count; ++i)
        samples[i] = int16_t(16000 * std::sin(2.0 * std::numbers::pi * 1000.0 * i / rate));
    Testing::WriteFileBytes(path, Testing::WavBytes(1, 16, 1, rate, Testing::Pcm16(samples)));
}

// Frames and duration of a video's picture stream, as ffprobe counts them.
struct VideoFacts
{
    long long frames = -1;
    double duration = -1.0;
    bool hasAudio = false;
};

VideoFacts Probe(const std::string& path)
{
    VideoFacts facts;
    const std::string video = RunAndRead("ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                                         "stream=nb_read_frames,duration -of default=nw=1 '" +
                                         path + "'");
    std::sscanf(video.c_str() + std::min(video.size(), video.find("duration=") + 9), "%lf", &facts.duration);
    const size_t frames = video.find("nb_read_frames=");
    if (frames != std::string::npos)
        facts.frames = std::atoll(video.c_str() + frames + 15);
    facts.hasAudio =
        RunAndRead("ffprobe -v error -select_streams a -show_entries stream=codec_type -of csv=p=0 '" + path +
                   "'")
            .find("audio") != std::string::npos;
    return facts;
}

// ---------------------------------------------------------------------------------------------------
// Command line

struct GoodArgs
{
    std::vector<const char*> args;
    bool still;
    double stillTime, from, to, fps;
    int width, height;
    const char* out;
    const char* video;
};

TEST(CaptureOptionsTest, ReadsEachJobWithItsDefaults)
{
    const GoodArgs cases[] = {
        {{"--still", "12.5", "--out", "a.png"}, true, 12.5, 0, 206, 60, 1920, 1080, "a.png", ""},
        {{"--from", "1", "--to", "2", "--fps", "10", "--size", "320x180", "--out", "frames/"},
         false,
         0,
         1,
         2,
         10,
         320,
         180,
         "frames/",
         ""},
        {{"--video", "show.mp4"}, false, 0, 0, 206, 60, 1920, 1080, "", "show.mp4"},
        {{"--fps=24", "--size=640x360", "--video=v.mp4", "--out=d", "--from=100"},
         false,
         0,
         100,
         206,
         24,
         640,
         360,
         "d",
         "v.mp4"},
    };
    for (const GoodArgs& c : cases)
    {
        std::vector<const char*> argv = {"emberfall-capture"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CaptureOptions options;
        std::string error;
        ASSERT_TRUE(options.Parse(int(argv.size()), argv.data(), error)) << error;
        EXPECT_EQ(options.still, c.still);
        EXPECT_EQ(options.stillTime, c.stillTime);
        EXPECT_EQ(options.from, c.from);
        EXPECT_EQ(options.to, c.to);
        EXPECT_EQ(options.fps, c.fps);
        EXPECT_EQ(options.width, c.width);
        EXPECT_EQ(options.height, c.height);
        EXPECT_EQ(options.out, c.out);
        EXPECT_EQ(options.video, c.video);
    }
}

TEST(CaptureOptionsTest, RejectsBadArgumentsWithTheReason)
{
    const struct
    {
        std::vector<const char*> args;
        const char* reason;
    } cases[] = {
        {{}, "nothing to do"},
        {{"--from", "3"}, "nothing to write"},
        {{"--frobnicate", "--out", "d"}, "unknown option '--frobnicate'"},
        {{"--out"}, "'--out' needs a value"},
        {{"--still", "1e", "--out", "a.png"}, "'--still' wants a number, not '1e'"},
        {{"--still", "nan", "--out", "a.png"}, "wants a number"},
        {{"--still", "-1", "--out", "a.png"}, "from 0 to 206 seconds"},
        {{"--to", "206.5", "--out", "d"}, "from 0 to 206 seconds"},
        {{"--still", "3"}, "--still needs --out"},
        {{"--still", "3", "--to", "4", "--out", "a.png"}, "does not go with"},
        {{"--still", "3", "--video", "a.mp4", "--out", "a.png"}, "does not go with"},
        {{"--fps", "0", "--out", "d"}, "--fps must be above 0"},
        {{"--fps", "5000", "--out", "d"}, "--fps must be above 0"},
        {{"--size", "320", "--out", "d"}, "--size wants WxH"},
        {{"--size", "0x180", "--out", "d"}, "--size wants WxH"},
        {{"--size", "320x-5", "--out", "d"}, "--size wants WxH"},
        {{"--size", "9000x100", "--out", "d"}, "--size wants WxH"},
        {{"--from", "5", "--to", "4", "--out", "d"}, "holds no frame"},
        {{"--from", "5", "--to", "5.01", "--fps", "10", "--out", "d"}, "holds no frame at 10 fps"},
        {{"--video", "a.mp4", "--size", "321x180"}, "even width and height"},
        {{"--out", "d", "--music-report", "m.json"}, "--music-report goes with --still"},
        {{"--fps", "10", "--fps", "20", "--out", "d"}, "'--fps' given twice"},
        {{"--frames", "12", "--out", "d"}, "--frames wants A-B"},
        {{"--frames", "12-", "--out", "d"}, "--frames wants A-B"},
        {{"--frames", "-3-5", "--out", "d"}, "--frames wants A-B"},
        {{"--frames", "9-8", "--out", "d"}, "A at most B"},
        {{"--frames", "1e2-300", "--out", "d"}, "--frames wants A-B"},
        {{"--frames", "0-2061", "--fps", "10", "--out", "d"}, "up to frame 2060 (206 s)"},
        {{"--frames", "1-2", "--from", "3", "--out", "d"}, "does not go with --from or --to"},
        {{"--still", "3", "--frames", "1-2", "--out", "a.png"}, "does not go with"},
        {{"--supersample", "5", "--out", "d"}, "'--supersample' wants a whole number from 1 to 4"},
        {{"--supersample", "0", "--out", "d"}, "from 1 to 4"},
        {{"--supersample", "1.5", "--out", "d"}, "from 1 to 4, not '1.5'"},
        {{"--supersample", "3", "--size", "3000x100", "--out", "d"}, "would draw 9000x300, beyond 8192"},
        {{"--motion-blur", "17", "--out", "d"}, "'--motion-blur' wants a whole number from 1 to 16"},
        {{"--shutter", "0", "--out", "d"}, "from 1 to 360"},
        {{"--motion-blur", "4", "--shutter", "270", "--out", "d"}, "S x 360 / D must be whole"},
        {{"--motion-blur", "16", "--fps", "200", "--out", "d"},
         "steps the show 6400 times a second, beyond 4000"},
    };
    for (const auto& c : cases)
    {
        std::vector<const char*> argv = {"emberfall-capture"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CaptureOptions options;
        std::string error;
        EXPECT_FALSE(options.Parse(int(argv.size()), argv.data(), error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
}

// Ranges by frame number and the film options, with the frames they make and the rate the show is
// stepped at.
TEST(CaptureOptionsTest, ReadsFrameRangesAndFilmOptions)
{
    const struct
    {
        std::vector<const char*> args;
        long long first, end;
        int supersample, motionBlur, stepsPerFrame;
        double stepRate;
    } cases[] = {
        // A plain range by time: the frames from A up to B, each one instant.
        {{"--from", "1", "--to", "2", "--fps", "10", "--out", "d"}, 10, 20, 1, 1, 1, 10.0},
        // By frame number, both ends included.
        {{"--frames", "1005-1009", "--fps", "10", "--out", "d"}, 1005, 1010, 1, 1, 1, 10.0},
        {{"--frames", "7-7", "--video", "v.mp4"}, 7, 8, 1, 1, 1, 60.0},
        {{"--frames", "0-2060", "--fps", "10", "--out", "d"}, 0, 2061, 1, 1, 1, 10.0},
        // Supersampling alone keeps the rate.
        {{"--supersample", "4", "--frames", "3-4", "--out", "d"}, 3, 5, 4, 1, 1, 60.0},
        // Four instants over a 180-degree shutter: eight steps a frame, the first four averaged.
        {{"--motion-blur", "4", "--fps", "24", "--out", "d"}, 0, 4944, 1, 4, 8, 192.0},
        {{"--motion-blur", "3", "--shutter", "360", "--fps", "10", "--out", "d"}, 0, 2060, 1, 3, 3, 30.0},
        {{"--motion-blur", "3", "--shutter", "270", "--supersample", "2", "--still", "1", "--out", "a.png"},
         60,
         61,
         2,
         3,
         4,
         240.0},
    };
    for (const auto& c : cases)
    {
        std::vector<const char*> argv = {"emberfall-capture"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CaptureOptions options;
        std::string error;
        ASSERT_TRUE(options.Parse(int(argv.size()), argv.data(), error)) << error;
        long long first = -1, end = -1;
        options.FrameRange(first, end);
        EXPECT_EQ(first, c.first) << argv[1];
        EXPECT_EQ(end, c.end) << argv[1];
        EXPECT_EQ(options.supersample, c.supersample);
        EXPECT_EQ(options.motionBlur, c.motionBlur);
        EXPECT_EQ(options.StepsPerFrame(), c.stepsPerFrame) << argv[1];
        EXPECT_DOUBLE_EQ(options.StepRate(), c.stepRate) << argv[1];
    }
}

// What the farm asks the tool before it splits a range: the frames and where the sound starts (the
// music the show hears at the first frame, with its lead).
TEST(CaptureToolTest, DryRunPrintsThePlanAndRendersNothing)
{
    const std::string dir = ScratchDir("capture-dry-run");
    const std::string out = RunAndRead(Testing::ShellQuote(tool) +
                                       " --dry-run --from 100 --to 102 --fps 10 --out '" + dir + "/frames/'");
    EXPECT_EQ(out, "first 1000\nlast 1019\nframes 20\nduration 2\nmusic-start 100.15\n");
    EXPECT_FALSE(fs::exists(dir + "/frames"));
    EXPECT_EQ(RunTool("--dry-run --frames 5-4 --out d").exitCode, 2);
}

TEST(CaptureToolTest, UsageErrorsExitWithTwoAndHelpWithZero)
{
    for (const char* args : {"", "--bogus", "--still x --out a.png", "--size 7 --out d"})
    {
        const ToolResult result = RunTool(args);
        EXPECT_EQ(result.exitCode, 2) << args;
        EXPECT_NE(result.err.find("emberfall-capture: "), std::string::npos) << args;
        EXPECT_NE(result.err.find("Usage: emberfall-capture"), std::string::npos) << args;
    }
    EXPECT_EQ(RunTool("--help").exitCode, 0);
}

TEST(CaptureToolTest, MissingOrBrokenShowFilesAreAClearErrorNotACrash)
{
    const std::string noMusic = ScratchDir("capture-no-music");
    fs::create_directories(noMusic + "/data");
    const std::string badMusic = ScratchDir("capture-bad-music");
    fs::create_directories(badMusic + "/data");
    std::ofstream(badMusic + "/data/music.wav") << "RIFF\x10\0\0\0WAVEfmt junk";
    const struct
    {
        std::string dir;
        const char* message;
    } cases[] = {
        {noMusic, "emberfall-capture: no data/music.wav"},
        {badMusic, "emberfall-capture: data/music.wav is not a readable WAV file"},
    };
    for (const auto& c : cases)
    {
        const ToolResult result = RunTool("--still 1 --size 64x36 --out still.png", c.dir);
        EXPECT_EQ(result.exitCode, 1) << c.dir;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(c.dir + "/still.png"));
    }
}

// ---------------------------------------------------------------------------------------------------
// Time mapping

TEST(CaptureClockTest, FramesShowTheirTimeAndHearTheMusicAtAFixedLead)
{
    const struct
    {
        double fps;
        double showTime;
        long long frame;
        double musicTime;
    } cases[] = {
        // The same lead at every rate, however long the warm-up frames take.
        {60.0, 0.0, 0, 0.15},
        {10.0, 1.0, 10, 1.15},
        {30.0, 44.0, 1320, 44.15},
        {60.0, 2.0 + 0.4 / 60, 120, 2.15 + 0.4 / 60}, // between frames: the nearest
        {24.0, 206.0, 4944, 206.15},
    };
    for (const auto& c : cases)
    {
        const CaptureClock clock(c.fps);
        EXPECT_EQ(clock.FrameAt(c.showTime), c.frame) << c.fps << " fps, t " << c.showTime;
        EXPECT_NEAR(clock.MusicTime(c.showTime), c.musicTime, 1e-9);
        EXPECT_DOUBLE_EQ(clock.ShowTime(c.frame), double(c.frame) / c.fps);
        // Loading takes no time offline: the device clock counts run frames from the end of loading.
        EXPECT_DOUBLE_EQ(clock.DeviceTime(clock.RunFrame(c.frame)), double(c.frame + 9) / c.fps);
    }
}

// Drives the show's own frame clock with the times an offline run hands it: after the update of show
// frame k the show's clock reads k / fps and its beat clock has accumulated exactly that much time,
// as in a real run at that rate.
TEST(CaptureClockTest, DrivesTheShowsWarmUpClockLikeARealRun)
{
    for (double fps : {10.0, 60.0})
    {
        const CaptureClock clock(fps);
        DemoOne demo;
        BeatClock beat;
        demo.beatClock = &beat;
        long long run = 0;
        for (long long frame = 0; frame <= 40; ++frame)
        {
            for (; run <= clock.RunFrame(frame); ++run)
                demo.Update(clock.UpdateTime(run));
            EXPECT_EQ(demo.warmupFrames, 10);
            EXPECT_FLOAT_EQ(demo.lastFrameTime, float(clock.ShowTime(frame)))
                << fps << " fps, frame " << frame;
            EXPECT_NEAR(beat.elapsed, clock.ShowTime(frame), 1e-4) << fps << " fps, frame " << frame;
            // The show keeps its times in single precision, so the delta is a frame period to float accuracy.
            EXPECT_NEAR(demo.frameDelta, frame == 0 ? 0.0 : 1.0 / fps, 1e-5)
                << fps << " fps, frame " << frame;
        }
        demo.beatClock = nullptr;
    }
}

// The show's spectrum at each frame comes from the music at that frame's music time. The music here is
// silent for its first 1.05 s, then a 1 kHz tone (bin 23); at 10 fps show frame k hears k / 10 + 0.15 s
// once the show has set the music's position at its clock's start (nine warm-up frames, 0.9 s, into it).
TEST(ShowRendererTest, TheShowHearsEachFrameAtItsMusicTime)
{
    const std::string dir = ScratchDir("capture-spectrum");
    fs::create_directories(dir + "/data");
    const fs::path repoData = fs::absolute("data");
    if (fs::is_directory(repoData))
        for (const auto& entry : fs::directory_iterator(repoData))
            if (entry.path().filename() != "music.wav")
                fs::create_symlink(entry.path(), fs::path(dir) / "data" / entry.path().filename());
    WriteWav(dir + "/data/music.wav", 1.05, 3.0);

    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    std::vector<float> level;
    {
        ShowRenderer show(10.0);
        std::string error;
        const bool opened = show.Open(64, 36, error);
        fs::current_path(previous);
        ASSERT_TRUE(opened) << error;
        for (long long frame = 0; frame <= 10; ++frame)
        {
            show.AdvanceTo(frame);
            EXPECT_NEAR(AudioChannelPosition(show.demo->music->channel), frame / 10.0 + 0.15, 1e-9)
                << "frame " << frame;
            level.push_back(show.demo->music->spectrum[23]);
        }
        // What a still reports of its music: the decoded piece's length and the spectrum the frame read.
        fs::current_path(dir);
        const MusicReport report = MusicReport::Of(show);
        fs::current_path(previous);
        std::vector<float> decoded;
        ASSERT_TRUE(DecodeWavMono((dir + "/data/music.wav").c_str(), decoded));
        EXPECT_EQ(report.samples, decoded.size());
        ASSERT_EQ(report.spectrum.size(), 512u);
        EXPECT_EQ(report.spectrum[23], show.demo->music->spectrum[23]);
        EXPECT_NE(
            report.Json().find("{\"musicSamples\": " + std::to_string(decoded.size()) + ", \"spectrum\": ["),
            std::string::npos)
            << report.Json().substr(0, 80);
    }
    // The tone's amplitude is 0.49 of full scale, so all tone reads about 0.47 in its bin.
    EXPECT_LT(level[0], 0.01f) << "0.15 s is silence, though the warm-up ran 0.9 s of the music";
    EXPECT_LT(level[8], 0.01f) << "0.95 s is silence";
    EXPECT_GT(level[9], 0.1f) << "the window centred on 1.05 s is half tone";
    EXPECT_LT(level[9], 0.4f) << "the window centred on 1.05 s is half tone";
    EXPECT_GT(level[10], 0.4f) << "1.15 s is all tone";
}

// ---------------------------------------------------------------------------------------------------
// Pictures, progress, video

TEST(CapturedFrameTest, FlipsGLRowsAndWritesAPngThatReadsBackTheSame)
{
    CapturedFrame frame;
    frame.Resize(2, 3);
    for (size_t i = 0; i < frame.rgb.size(); ++i)
        frame.rgb[i] = uint8_t(i * 10);
    const std::vector<uint8_t> glOrder = frame.rgb;
    frame.FlipRows();
    for (int row = 0; row < 3; ++row)
        for (int byte = 0; byte < 6; ++byte)
            EXPECT_EQ(frame.rgb[row * 6 + byte], glOrder[(2 - row) * 6 + byte]);

    const std::string path = ScratchDir("capture-png") + "/f.png";
    std::string error;
    ASSERT_TRUE(frame.WritePng(path, error)) << error;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 18), frame.rgb);
    stbi_image_free(pixels);

    EXPECT_FALSE(frame.WritePng("/nonexistent-folder/f.png", error));
    EXPECT_EQ(error, "cannot write /nonexistent-folder/f.png: No such file or directory");
}

// A frame that cannot be written whole leaves nothing under its name, nor its temporary file: here the
// disk "fills" after 100 bytes (the file size limit gives the same short write a full disk does).
TEST(CapturedFrameTest, AFrameIsWrittenWholeOrNotAtAll)
{
    CapturedFrame frame;
    frame.Resize(64, 64);
    for (size_t i = 0; i < frame.rgb.size(); ++i)
        frame.rgb[i] = uint8_t(i * 7919 % 251);
    const std::string dir = ScratchDir("capture-png-full");
    const std::string path = dir + "/frame_000001.png";

    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool written = frame.WritePng(path, error);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_FALSE(written);
    EXPECT_EQ(error, "cannot write " + path + ": File too large");
    EXPECT_TRUE(fs::is_empty(dir)) << "a half frame or its temporary file was left behind";

    // With room, the same call writes it.
    ASSERT_TRUE(frame.WritePng(path, error)) << error;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// ---------------------------------------------------------------------------------------------------
// The film options' filter

// A picture of `width` x `height` filled with one grey level.
CapturedFrame Grey(int width, int height, uint8_t level)
{
    CapturedFrame frame;
    frame.Resize(width, height);
    std::fill(frame.rgb.begin(), frame.rgb.end(), level);
    return frame;
}

uint8_t& Red(CapturedFrame& frame, int x, int y)
{
    return frame.rgb[(size_t(y) * frame.width + x) * 3];
}

TEST(FrameAccumulatorTest, TheTransferRoundTripsEveryLevelAndFlatPicturesStayFlat)
{
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(FrameAccumulator::FromLinear(FrameAccumulator::ToLinear(uint8_t(v))), v);
    EXPECT_EQ(FrameAccumulator::FromLinear(-0.5f), 0);
    EXPECT_EQ(FrameAccumulator::FromLinear(2.0f), 255);
    // Averaging equal pixels, at any ratio and over several instants, gives them back exactly.
    for (int factor : {1, 3, 4})
        for (uint8_t level : {uint8_t(0), uint8_t(1), uint8_t(100), uint8_t(254), uint8_t(255)})
        {
            FrameAccumulator mix;
            mix.Start(5, 3);
            for (int instant = 0; instant < 3; ++instant)
                ASSERT_TRUE(mix.Add(Grey(5 * factor, 3 * factor, level)));
            CapturedFrame out;
            mix.Resolve(out);
            EXPECT_EQ(out.rgb, Grey(5, 3, level).rgb) << factor << "x, level " << int(level);
        }
}

// A white area on black drawn at 4x: each output pixel is the share of its 4x4 block that is white, in
// linear light (a quarter reads 137, half 188, ten sixteenths 207; averaging the encoded values would give
// 64, 128 and 159). The edge runs down through the middle of column 1 and along the bottom row of the
// drawn picture; pixels wholly inside or outside stay pure.
TEST(FrameAccumulatorTest, SupersamplingAveragesEachBlockInLinearLight)
{
    CapturedFrame drawn = Grey(12, 8, 0); // 3x2 pixels at 4x
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            if (x >= 6 || y >= 7)
                std::fill_n(&Red(drawn, x, y), 3, uint8_t(255));
    FrameAccumulator mix;
    mix.Start(3, 2);
    ASSERT_TRUE(mix.Add(drawn));
    CapturedFrame out;
    mix.Resolve(out);
    ASSERT_EQ(out.width, 3);
    ASSERT_EQ(out.height, 2);
    const int expected[2][3] = {{0, 188, 255}, {137, 207, 255}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_EQ(out.rgb[(y * 3 + x) * 3 + channel], expected[y][x]) << x << "," << y;

    // A picture that is not a whole multiple of the output, or not the same multiple as before, is refused.
    EXPECT_FALSE(mix.Add(Grey(13, 8, 0)));
    EXPECT_FALSE(mix.Add(Grey(12, 6, 0)));
    EXPECT_FALSE(mix.Add(Grey(6, 4, 0)));
}

// A one-pixel white dot moving right by a pixel each instant, over a red background that stays: four
// instants smear the dot into four pixels each lit a quarter of the time, in linear light; the still
// background keeps its level exactly.
TEST(FrameAccumulatorTest, MotionBlurAveragesTheInstantsInLinearLight)
{
    FrameAccumulator mix;
    mix.Start(8, 1);
    for (int instant = 0; instant < 4; ++instant)
    {
        CapturedFrame picture = Grey(8, 1, 0);
        for (int x = 0; x < 8; ++x)
            Red(picture, x, 0) = 200;
        std::fill_n(&Red(picture, 2 + instant, 0), 3, uint8_t(255));
        ASSERT_TRUE(mix.Add(picture));
    }
    CapturedFrame out;
    mix.Resolve(out);
    // Red: 200 three instants out of four and 255 in one; green and blue: 255 one instant in four.
    const float redMix = 0.75f * FrameAccumulator::ToLinear(200) + 0.25f;
    for (int x = 0; x < 8; ++x)
    {
        const bool swept = x >= 2 && x < 6;
        EXPECT_EQ(out.rgb[x * 3], swept ? FrameAccumulator::FromLinear(redMix) : 200) << x;
        EXPECT_EQ(out.rgb[x * 3 + 1], swept ? 137 : 0) << x;
        EXPECT_EQ(out.rgb[x * 3 + 2], swept ? 137 : 0) << x;
    }
    EXPECT_EQ(FrameAccumulator::FromLinear(redMix), 216);
}

using CaptureReadBackTest = Testing::GLTest;

// The show draws its last pass into the default framebuffer; the capture must take that picture from
// the back buffer with the top of the screen as the first row.
TEST_F(CaptureReadBackTest, ReadsTheDrawnBackBufferTopRowFirst)
{
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, height / 2, width, height - height / 2); // GL's y runs upward: this is the top half
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    CapturedFrame frame;
    frame.ReadBackBuffer(width, height);
    ASSERT_EQ(Testing::FirstGLError(), 0u);
    ASSERT_EQ(frame.rgb.size(), size_t(width * height * 3));
    const uint8_t* first = &frame.rgb[(5 * width + 7) * 3];
    const uint8_t* last = &frame.rgb[((height - 5) * width + 7) * 3];
    EXPECT_EQ(std::vector<int>(first, first + 3), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(std::vector<int>(last, last + 3), (std::vector<int>{0, 0, 255}));
}

TEST(ProgressBarTest, ShowsFramesRateAndTimeLeft)
{
    const struct
    {
        long long done, total;
        double seconds;
        const char* line;
    } cases[] = {
        {0, 600, 0.0, "[..............................] 0/600 frames  -- fps  --:-- left"},
        {150, 600, 60.0, "[#######.......................] 150/600 frames  2.5 fps  3:00 left"},
        {5, 10, 2.5, "[###############...............] 5/10 frames  2.0 fps  0:03 left"},
        {10, 12360, 4.0, "[..............................] 10/12360 frames  2.5 fps  1:22:20 left"},
        {600, 600, 12.0, "[##############################] 600/600 frames  50.0 fps  0:00 left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressBar::Format(c.done, c.total, c.seconds), c.line);

    const std::string text = Testing::CaptureStderr(
        []
        {
            ProgressBar bar(3);
            for (int i = 0; i < 3; ++i)
                bar.Step();
            bar.Finish();
        });
    EXPECT_EQ(text.front(), '\r');
    EXPECT_NE(text.find("] 3/3 frames"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

// A picture whose top half is red and bottom half blue, brighter with each frame.
CapturedFrame TestFrame(int width, int height, int index)
{
    CapturedFrame frame;
    frame.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = &frame.rgb[(size_t(y) * width + x) * 3];
            p[y < height / 2 ? 0 : 2] = uint8_t(std::min(255, 60 + index * 15));
        }
    return frame;
}

// RMS of the first `seconds` of a video's sound, decoded to 44.1 kHz mono.
double SoundLevel(const std::string& video, double seconds)
{
    const std::string raw = RunAndRead("ffmpeg -v error -i '" + video + "' -t " + std::to_string(seconds) +
                                       " -vn -f s16le -ac 1 -ar 44100 -");
    const size_t count = raw.size() / 2;
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        const int16_t s = int16_t(uint8_t(raw[2 * i]) | (uint8_t(raw[2 * i + 1]) << 8));
        sum += double(s) * s;
    }
    return count == 0 ? -1.0 : std::sqrt(sum / count) / 32768.0;
}

TEST(VideoEncoderTest, VideoHasItsFramesAndTheRightStretchOfSound)
{
    const std::string dir = ScratchDir("capture-video");
    const std::string wav = dir + "/music.wav";
    WriteWav(wav, 2.0, 2.0);
    const struct
    {
        double audioStart;
        bool toneHeard;
    } cases[] = {{2.0, true}, {0.5, false}};
    for (const auto& c : cases)
    {
        const std::string path = dir + "/clip.mp4";
        VideoEncoder encoder;
        std::string error;
        ASSERT_TRUE(encoder.Open(path, 64, 36, 12.0, 12, wav, c.audioStart, error)) << error;
        for (int i = 0; i < 12; ++i)
            ASSERT_TRUE(encoder.Write(TestFrame(64, 36, i), error)) << error;
        ASSERT_TRUE(encoder.Close(error)) << error;

        const VideoFacts facts = Probe(path);
        EXPECT_EQ(facts.frames, 12);
        EXPECT_NEAR(facts.duration, 1.0, 1e-6);
        EXPECT_TRUE(facts.hasAudio);
        // The tone starts 2 s into the file: heard from the start when the stretch begins there, not
        // at all in the one second from 0.5 s.
        const double level = SoundLevel(path, 0.9);
        if (c.toneHeard)
            EXPECT_GT(level, 0.2) << c.audioStart;
        else
            EXPECT_LT(level, 0.01) << c.audioStart;
    }

    // The last frame, top row first: red above, blue below.
    const std::string last =
        RunAndRead("ffmpeg -v error -i '" + dir +
                   "/clip.mp4' -vf 'select=eq(n\\,11)' -vframes 1 -f rawvideo -pix_fmt rgb24 -");
    ASSERT_EQ(last.size(), size_t(64 * 36 * 3));
    const uint8_t* top = reinterpret_cast<const uint8_t*>(last.data()) + (4 * 64 + 32) * 3;
    const uint8_t* bottom = reinterpret_cast<const uint8_t*>(last.data()) + (30 * 64 + 32) * 3;
    EXPECT_NEAR(top[0], 225, 12);
    EXPECT_LT(top[2], 30);
    EXPECT_NEAR(bottom[2], 225, 12);
    EXPECT_LT(bottom[0], 30);
}

TEST(VideoEncoderTest, AnEncoderThatCannotRunOrFailsIsReported)
{
    std::string error;
    VideoEncoder missing;
    missing.program = "no-such-encoder-program";
    EXPECT_FALSE(missing.Open("x.mp4", 64, 36, 10.0, 1, "", 0.0, error));
    EXPECT_NE(error.find("cannot start no-such-encoder-program"), std::string::npos) << error;

    // ffmpeg starts but cannot write its output: the failure comes out of Write or Close, never as success.
    VideoEncoder failing;
    ASSERT_TRUE(failing.Open("/nonexistent-folder/x.mp4", 64, 36, 10.0, 10, "", 0.0, error)) << error;
    bool ok = true;
    for (int i = 0; i < 10 && ok; ++i)
        ok = failing.Write(TestFrame(64, 36, i), error);
    ok = failing.Close(error) && ok;
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("ffmpeg"), std::string::npos) << error;
}

// ---------------------------------------------------------------------------------------------------
// The real show, rendered by the tool (reads data/ in the repository root)

TEST(CaptureToolTest, StillsRepeatBitForBitAndMatchTheSequenceFrame)
{
    const std::string dir = ScratchDir("capture-show");
    const std::string frames = dir + "/frames";
    const ToolResult clip = RunTool("--from 2 --to 3 --fps 10 --size 320x180 --out '" + frames + "/'");
    ASSERT_EQ(clip.exitCode, 0) << clip.err;
    EXPECT_NE(clip.err.find("] 10/10 frames"), std::string::npos) << clip.err;

    // One second at 10 fps: ten frames, numbered from the show's start.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(frames))
        names.insert(entry.path().filename().string());
    std::set<std::string> expected;
    for (int k = 20; k < 30; ++k)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "frame_%06d.png", k);
        expected.insert(name);
    }
    EXPECT_EQ(names, expected);
    int width = 0, height = 0, channels = 0;
    ASSERT_TRUE(stbi_info((frames + "/frame_000025.png").c_str(), &width, &height, &channels));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 180);

    for (const char* name : {"a.png", "b.png"})
    {
        const ToolResult still =
            RunTool("--still 2.5 --fps 10 --size 320x180 --out '" + dir + "/" + name + "'");
        ASSERT_EQ(still.exitCode, 0) << still.err;
    }
    const std::vector<uint8_t> a = Testing::ReadFileBytes(dir + "/a.png");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, Testing::ReadFileBytes(dir + "/b.png"));
    EXPECT_EQ(a, Testing::ReadFileBytes(frames + "/frame_000025.png"));
}

// The farm renders a range as chunks in separate runs. A chunk that begins mid-show steps every earlier
// frame without drawing it (and draws the instant before its first), yet its frames must be those of one
// run drawing everything from the show's start, bit for bit. The first case ends late in the Falling
// scene, whose first pass reads a value its last pass set the frame before, and crosses into the Tube;
// the second has the film options on.
TEST(CaptureToolTest, ChunksBeginningMidShowAreTheWholeRunsFrames)
{
    const struct
    {
        const char* options;
        const char* whole;
        std::vector<const char*> chunks;
    } cases[] = {
        {"--fps 1 --size 32x18", "--from 0 --to 88", {"--frames 40-41", "--frames 85-87"}},
        {"--fps 2 --size 32x18 --supersample 2 --motion-blur 2", "--from 0 --to 10", {"--frames 13-16"}},
    };
    for (const auto& c : cases)
    {
        const std::string dir = ScratchDir("capture-chunks");
        const ToolResult whole =
            RunTool(std::string(c.options) + " " + c.whole + " --out '" + dir + "/whole/'");
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        for (const char* chunk : c.chunks)
        {
            const ToolResult result =
                RunTool(std::string(c.options) + " " + chunk + " --out '" + dir + "/chunks/'");
            ASSERT_EQ(result.exitCode, 0) << result.err;
        }
        int compared = 0;
        for (const auto& entry : fs::directory_iterator(dir + "/chunks"))
        {
            const std::vector<uint8_t> bytes = Testing::ReadFileBytes(entry.path().string());
            EXPECT_FALSE(bytes.empty());
            EXPECT_EQ(bytes, Testing::ReadFileBytes(dir + "/whole/" + entry.path().filename().string()))
                << c.options << ": " << entry.path().filename();
            ++compared;
        }
        EXPECT_EQ(compared, c.chunks.size() == 2 ? 5 : 4) << c.options;
    }
}

TEST(CaptureToolTest, VideoDurationMatchesItsFrameCount)
{
    const std::string path = ScratchDir("capture-show-video") + "/clip.mp4";
    const ToolResult result = RunTool("--from 1 --to 2.5 --fps 10 --size 160x90 --video '" + path + "'");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const VideoFacts facts = Probe(path);
    EXPECT_EQ(facts.frames, 15);
    EXPECT_NEAR(facts.duration, 1.5, 1e-6);
    EXPECT_TRUE(facts.hasAudio);
}

} // namespace
} // namespace QuillonGL
