#pragma once

#include <string>

namespace QuillonGL
{

// What one run of the capture tool renders, as read from its command line. Three jobs: a still
// (--still T --out FILE.png), a PNG sequence (--out DIR/) and a video (--video FILE.mp4); the last two
// may be asked for together and share the range, given as times (--from/--to) or as frame numbers
// (--frames A-B, how the farm hands out its chunks).
class CaptureOptions
{
public:
    // Reads argv[1..]. A usage error returns false with `error` set to one line naming the fault;
    // nothing is kept from a failed parse.
    bool Parse(int argc, const char* const* argv, std::string& error);

    // The text printed for --help and after a usage error.
    static const char* Usage();

    static constexpr double showLength = 206.0;
    static constexpr int maxSupersample = 4;
    static constexpr int maxMotionBlur = 16;

    // The frames to write at the output rate: from `first` up to, not including, `end`.
    void FrameRange(long long& first, long long& end) const;
    // What --dry-run prints: the frame range and where its sound starts, one `name value` a line.
    std::string Plan() const;

    // Motion blur: the show is stepped at fps x StepsPerFrame(), and output frame N averages the steps
    // N x StepsPerFrame() + j for j from 0 to motionBlur - 1: the shutter opens at the frame's time and
    // stays open for `shutter` degrees of the frame's 360. Without motion blur a frame is one instant,
    // stepped at fps.
    int StepsPerFrame() const { return motionBlur > 1 ? int(motionBlur * 360 / shutter) : 1; }
    double StepRate() const { return fps * StepsPerFrame(); }

    bool help = false;
    bool dryRun = false;
    bool still = false;
    double stillTime = 0.0;
    double from = 0.0;
    double to = showLength;
    // --frames A-B, both included; -1 when the range is given by time.
    long long firstFrame = -1;
    long long lastFrame = -1;
    double fps = 60.0;
    // The output picture's size; the show is drawn at supersample times each side.
    int width = 1920;
    int height = 1080;
    int supersample = 1;
    // Instants averaged into each output frame (1: none), over `shutter` degrees.
    int motionBlur = 1;
    int shutter = 180;
    // The still's PNG file, or the folder of a sequence.
    std::string out;
    // The video file; empty when no video is asked for.
    std::string video;
    // With a still: where to write what the music read at its time (see MusicReport); empty for none.
    std::string musicReport;
};

} // namespace QuillonGL
