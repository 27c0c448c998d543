#pragma once

#include <string>

namespace QuillonGL
{

// What one run of the capture tool renders, as read from its command line. Three jobs: a still
// (--still T --out FILE.png), a PNG sequence (--out DIR/) and a video (--video FILE.mp4); the last two
// may be asked for together and share the range --from/--to.
class CaptureOptions
{
public:
    // Reads argv[1..]. A usage error returns false with `error` set to one line naming the fault;
    // nothing is kept from a failed parse.
    bool Parse(int argc, const char* const* argv, std::string& error);

    // The text printed for --help and after a usage error.
    static const char* Usage();

    static constexpr double showLength = 206.0;

    bool help = false;
    bool still = false;
    double stillTime = 0.0;
    double from = 0.0;
    double to = showLength;
    double fps = 60.0;
    int width = 1920;
    int height = 1080;
    // The still's PNG file, or the folder of a sequence.
    std::string out;
    // The video file; empty when no video is asked for.
    std::string video;
    // With a still: where to write what the music read at its time (see MusicReport); empty for none.
    std::string musicReport;
};

} // namespace QuillonGL
