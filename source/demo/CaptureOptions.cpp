/*
 * Turns the capture program's command line into CaptureOptions. Parse reads every option into a
 * local copy, then checks how they combine, and assigns over *this only when all checks pass, so a
 * failed parse leaves the object unchanged and fills `error`. FrameRange turns a still time, a
 * frame-number range or a time range into a half-open span of frame numbers, and Plan prints that
 * span for --dry-run.
 */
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

// These caps bound the frame rate, each side in pixels after supersampling, and the show's update
// steps per second. The error texts below spell out the same numbers, so a changed cap needs a
// changed message.
constexpr double maxFps = 1000.0;
constexpr int maxSide = 8192;
constexpr double maxStepRate = 4000.0;

// A plain decimal whole number from `least` to `most`.
bool ParseWhole(const std::string& text, int least, int most, int& value)
{
    // Allowing at most nine digits keeps the value below int's limit, so stoi cannot overflow. The
    // digit-only check rules out signs, spaces and suffixes, so stoi reads the whole text.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return value >= least && value <= most;
}

// A-B: two plain decimal frame numbers, A at most B.
bool ParseFrames(const std::string& text, long long& first, long long& last)
{
    // The text is split at the first dash. "3-" and "-5" leave an empty part and fail, while
    // "1-2-3" leaves "2-3" as B, which then fails the digit check.
    const size_t dash = text.find('-');
    if (dash == std::string::npos)
        return false;
    const std::string a = text.substr(0, dash), b = text.substr(dash + 1);
    // Allowing at most twelve digits keeps each frame number well inside the range of long long.
    for (const std::string& part : {a, b})
        if (part.empty() || part.size() > 12 || part.find_first_not_of("0123456789") != std::string::npos)
            return false;
    first = std::stoll(a);
    last = std::stoll(b);
    // Equal ends are allowed and select a single frame.
    return first <= last;
}

} // namespace

// Returns one string literal, so the caller has nothing to free.
const char* CaptureOptions::Usage()
{
    return "Usage: emberfall-capture --still T --out FILE.png [--size WxH] [--fps F] [--music-report FILE]\n"
           "       emberfall-capture [--from A] [--to B | --frames A-B] [--size WxH] [--fps F]\n"
           "                         [--supersample K] [--motion-blur S [--shutter D]] (--out DIR/ | --video "
           "FILE.mp4)...\n"
           "Renders the show offline; reads data/ from here, beside the program or one folder up.\n"
           "  --still T         the frame at show time T seconds (0..206), written as a PNG to --out\n"
           "  --from A --to B   the frames from A up to, not including, B (default 0 and 206)\n"
           "  --frames A-B      the frames numbered A to B, both included, at the chosen rate\n"
           "  --out DIR/        writes the range as DIR/frame_NNNNNN.png (N: the frame number from the "
           "show's start)\n"
           "  --video FILE.mp4  encodes the range with the matching stretch of data/music.wav (ffmpeg)\n"
           "  --fps F           frames per second, up to 1000 (default 60); frame N shows time N/F\n"
           "  --size WxH        picture size, each side 1..8192 (default 1920x1080; even sides for a video)\n"
           "  --supersample K   draws at K times each side (1..4) and averages each KxK block in linear "
           "light\n"
           "  --motion-blur S   averages S instants a frame (1..16) in linear light, the show stepped at "
           "F x S x 360/D\n"
           "  --shutter D       how long the shutter stays open, in degrees of a frame (default 180)\n"
           "  --music-report F  with --still: writes the music's decoded length and the spectrum the show "
           "read "
           "at T to F (JSON)\n"
           "  --dry-run         checks the options and prints the frames and the sound's start, renders "
           "nothing\n"
           "  --help            this text\n";
}

bool CaptureOptions::Parse(int argc, const char* const* argv, std::string& error)
{
    // All parsing goes into this copy so that a failure at any point leaves *this untouched.
    CaptureOptions parsed;
    std::set<std::string> seen;
    // Records that --from or --to was given explicitly, since their default values cannot show
    // whether they were given.
    bool sawRange = false;
    for (int i = 1; i < argc; ++i)
    {
        std::string name, value;
        // The first list names options that take no value, and the second names options that take
        // one.
        if (!ReadOption(argc, argv, i, {"--help", "-h", "--dry-run"},
                        {"--still", "--from", "--to", "--frames", "--fps", "--size", "--supersample",
                         "--motion-blur", "--shutter", "--out", "--video", "--music-report"},
                        seen, name, value, error))
            return false;
        if (name == "--help" || name == "-h")
        {
            parsed.help = true;
            continue;
        }
        if (name == "--dry-run")
        {
            parsed.dryRun = true;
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
        else if (name == "--frames")
        {
            if (!ParseFrames(value, parsed.firstFrame, parsed.lastFrame))
            {
                error = "--frames wants A-B, two frame numbers with A at most B, not '" + value + "'";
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
        else if (name == "--supersample" || name == "--motion-blur" || name == "--shutter")
        {
            // The shutter is capped at 360, one whole frame in degrees.
            const int most = name == "--supersample"   ? maxSupersample
                             : name == "--motion-blur" ? maxMotionBlur
                                                       : 360;
            int whole = 0;
            if (!ParseWhole(value, 1, most, whole))
            {
                error = "option '" + name + "' wants a whole number from 1 to " + std::to_string(most) +
                        ", not '" + value + "'";
                return false;
            }
            (name == "--supersample"   ? parsed.supersample
             : name == "--motion-blur" ? parsed.motionBlur
                                       : parsed.shutter) = whole;
        }
        else
        {
            // The options still left are --fps, --still, --from and --to, and all of them are read
            // as numbers.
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
            // Both ends are inclusive, so a time equal to showLength is accepted.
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

    // Help skips every cross-check, so "--help --still 5" succeeds even without --out.
    if (parsed.help)
    {
        *this = parsed;
        return true;
    }
    // A negative firstFrame means --frames was not given.
    const bool byFrame = parsed.firstFrame >= 0;
    if (parsed.still)
    {
        // --music-report is allowed with --still, and --size, --fps, --supersample and
        // --motion-blur are still checked below.
        if (sawRange || byFrame || !parsed.video.empty())
        {
            error = "--still renders one frame; it does not go with --from, --to, --frames or --video";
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
            // With argc at most 1, no arguments were given at all, so the message names every way
            // to start.
            error = argc <= 1 ? "nothing to do: give --still, --out or --video"
                              : "nothing to write: give --out DIR/ or --video FILE.mp4";
            return false;
        }
        const CaptureClock clock(parsed.fps);
        if (byFrame && sawRange)
        {
            error = "--frames gives the range by frame number; it does not go with --from or --to";
            return false;
        }
        // At 60 fps with the 206 s the message names, FrameAt gives 12360, so "--frames 0-12360"
        // passes and "0-12361" is rejected.
        if (byFrame && parsed.lastFrame > clock.FrameAt(showLength))
        {
            error = "--frames goes up to frame " + std::to_string(clock.FrameAt(showLength)) +
                    " (206 s) at this rate, not " + std::to_string(parsed.lastFrame);
            return false;
        }
        // At 60 fps, --from 1 --to 1.005 rounds to frames 60 and 60, an empty span, and is
        // rejected; --to 1.01 gives 61, one frame.
        if (!byFrame && clock.FrameAt(parsed.to) <= clock.FrameAt(parsed.from))
        {
            char text[128];
            std::snprintf(text, sizeof(text), "the range --from %g --to %g holds no frame at %g fps",
                          parsed.from, parsed.to, parsed.fps);
            error = text;
            return false;
        }
        // The usage text asks for even sides when writing a video.
        if (!parsed.video.empty() && (parsed.width % 2 != 0 || parsed.height % 2 != 0))
        {
            error = "a video needs an even width and height, not " + std::to_string(parsed.width) + "x" +
                    std::to_string(parsed.height);
            return false;
        }
    }
    // This applies to stills and ranges alike. 1920 wide at --supersample 4 draws 7680 and passes,
    // while 3840 wide at 4 would draw 15360 and is rejected.
    if (parsed.width * parsed.supersample > maxSide || parsed.height * parsed.supersample > maxSide)
    {
        error = "--supersample " + std::to_string(parsed.supersample) + " would draw " +
                std::to_string(parsed.width * parsed.supersample) + "x" +
                std::to_string(parsed.height * parsed.supersample) + ", beyond 8192 a side";
        return false;
    }
    // The motion-blur count times 360 must be a multiple of the shutter. S = 4 gives 1440, so D =
    // 180 passes (1440 / 180 = 8), while D = 7 leaves 1440 % 7 = 5 and is rejected.
    if ((parsed.motionBlur * 360) % parsed.shutter != 0)
    {
        error = "--shutter " + std::to_string(parsed.shutter) + " does not divide a frame into steps for " +
                std::to_string(parsed.motionBlur) + " instants: S x 360 / D must be whole";
        return false;
    }
    // Every step before a frame is an update of the whole show; past this, a late chunk spends minutes
    // only getting to its first frame.
    if (parsed.StepRate() > maxStepRate)
    {
        char text[160];
        std::snprintf(text, sizeof(text),
                      "--fps %g with --motion-blur %d over --shutter %d steps the show %g times a second, "
                      "beyond %g",
                      parsed.fps, parsed.motionBlur, parsed.shutter, parsed.StepRate(), maxStepRate);
        error = text;
        return false;
    }
    *this = parsed;
    return true;
}

// `end` is exclusive. A still gives one frame, --frames adds 1 because its B is included, and a
// time range stops before FrameAt(to), so --from 0 --to 10 at 60 fps gives frames 0 to 599.
void CaptureOptions::FrameRange(long long& first, long long& end) const
{
    const CaptureClock clock(fps);
    if (still)
    {
        first = clock.FrameAt(stillTime);
        end = first + 1;
    }
    else if (firstFrame >= 0)
    {
        first = firstFrame;
        end = lastFrame + 1;
    }
    else
    {
        first = clock.FrameAt(from);
        end = clock.FrameAt(to);
    }
}

// Reports the same span FrameRange gives, with `last` as end - 1 and the music's start as
// MusicTime of the first frame's show time.
std::string CaptureOptions::Plan() const
{
    long long first = 0, end = 0;
    FrameRange(first, end);
    const CaptureClock clock(fps);
    char text[256];
    // For frames 60 to 119 at 60 fps, this prints first 60, last 119, frames 60, duration 1 and
    // music-start 1 plus the music's lead.
    std::snprintf(text, sizeof(text), "first %lld\nlast %lld\nframes %lld\nduration %.9g\nmusic-start %.9g\n",
                  first, end - 1, end - first, double(end - first) / fps,
                  clock.MusicTime(clock.ShowTime(first)));
    return text;
}

} // namespace QuillonGL
