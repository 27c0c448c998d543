#include "demo/CaptureOptions.h"

#include "demo/CaptureClock.h"
#include "platform/OptionValues.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace QuillonGL
{

namespace
{

constexpr double maxFps = 1000.0;

} // namespace

const char* CaptureOptions::Usage()
{
    return "Usage: emberfall-capture --still T --out FILE.png [--size WxH] [--fps F] [--music-report FILE]\n"
           "       emberfall-capture [--from A] [--to B] [--size WxH] [--fps F] (--out DIR/ | --video "
           "FILE.mp4)...\n"
           "Renders the show offline; reads data/ from here, beside the program or one folder up.\n"
           "  --still T         the frame at show time T seconds (0..206), written as a PNG to --out\n"
           "  --from A --to B   the frames from A up to, not including, B (default 0 and 206)\n"
           "  --out DIR/        writes the range as DIR/frame_NNNNNN.png (N: the frame number from the "
           "show's start)\n"
           "  --video FILE.mp4  encodes the range with the matching stretch of data/music.wav (ffmpeg)\n"
           "  --fps F           frames per second, up to 1000 (default 60); frame N shows time N/F\n"
           "  --size WxH        picture size, each side 1..8192 (default 1920x1080; even sides for a video)\n"
           "  --music-report F  with --still: writes the music's decoded length and the spectrum the show "
           "read "
           "at T to F (JSON)\n"
           "  --help            this text\n";
}

bool CaptureOptions::Parse(int argc, const char* const* argv, std::string& error)
{
    CaptureOptions parsed;
    std::set<std::string> seen;
    bool sawRange = false;
    for (int i = 1; i < argc; ++i)
    {
        std::string name, value;
        if (!ReadOption(
                argc, argv, i, {"--help", "-h"},
                {"--still", "--from", "--to", "--fps", "--size", "--out", "--video", "--music-report"}, seen,
                name, value, error))
            return false;
        if (name == "--help" || name == "-h")
        {
            parsed.help = true;
            continue;
        }
        if (name == "--size")
        {
            if (!ParseSize(value, parsed.width, parsed.height))
            {
                error = "--size wants WxH with each side from 1 to 8192, not '" + value + "'";
                return false;
            }
        }
        else if (name == "--out" || name == "--video" || name == "--music-report")
        {
            if (value.empty())
            {
                error = "option '" + name + "' needs a non-empty path";
                return false;
            }
            (name == "--out" ? parsed.out : name == "--video" ? parsed.video : parsed.musicReport) = value;
        }
        else
        {
            double number = 0.0;
            if (!ParseNumber(value, number))
            {
                error = "option '" + name + "' wants a number, not '" + value + "'";
                return false;
            }
            if (name == "--fps")
            {
                if (number <= 0.0 || number > maxFps)
                {
                    error = "--fps must be above 0 and at most 1000, not '" + value + "'";
                    return false;
                }
                parsed.fps = number;
                continue;
            }
            if (number < 0.0 || number > showLength)
            {
                error =
                    "option '" + name + "' must be a show time from 0 to 206 seconds, not '" + value + "'";
                return false;
            }
            if (name == "--still")
            {
                parsed.still = true;
                parsed.stillTime = number;
            }
            else
            {
                sawRange = true;
                (name == "--from" ? parsed.from : parsed.to) = number;
            }
        }
    }

    if (parsed.help)
    {
        *this = parsed;
        return true;
    }
    if (parsed.still)
    {
        if (sawRange || !parsed.video.empty())
        {
            error = "--still renders one frame; it does not go with --from, --to or --video";
            return false;
        }
        if (parsed.out.empty())
        {
            error = "--still needs --out FILE.png";
            return false;
        }
    }
    else
    {
        if (!parsed.musicReport.empty())
        {
            error = "--music-report goes with --still";
            return false;
        }
        if (parsed.out.empty() && parsed.video.empty())
        {
            error = argc <= 1 ? "nothing to do: give --still, --out or --video"
                              : "nothing to write: give --out DIR/ or --video FILE.mp4";
            return false;
        }
        const CaptureClock clock(parsed.fps);
        if (clock.FrameAt(parsed.to) <= clock.FrameAt(parsed.from))
        {
            char text[128];
            std::snprintf(text, sizeof(text), "the range --from %g --to %g holds no frame at %g fps",
                          parsed.from, parsed.to, parsed.fps);
            error = text;
            return false;
        }
        if (!parsed.video.empty() && (parsed.width % 2 != 0 || parsed.height % 2 != 0))
        {
            error = "a video needs an even width and height, not " + std::to_string(parsed.width) + "x" +
                    std::to_string(parsed.height);
            return false;
        }
    }
    *this = parsed;
    return true;
}

} // namespace QuillonGL
