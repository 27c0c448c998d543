/*
 * Reads the player's command line into a fresh set of options and copies them over the current
 * ones only once every argument has parsed. ApplyTo then hands the launcher choice, window mode,
 * size and start time to the demo. Usage is the text printed for --help and after an error.
 */
#include "demo/PlayOptions.h"

#include "demo/DemoOne.h"
#include "platform/OptionValues.h"

#include <set>

namespace QuillonGL
{

const char* PlayOptions::Usage()
{
    return "Usage: emberfall [--launcher] [--windowed] [--size WxH] [--start T]\n"
           "Plays the show: 1920x1080 fullscreen from the start unless told otherwise.\n"
           "  --launcher   choose the display mode and fullscreen or windowed in a dialog first\n"
           "  --windowed   play in a window instead of fullscreen\n"
           "  --size WxH   the window's (or the fullscreen mode's) width and height, each 1 to 8192\n"
           "  --start T    begin at T seconds (0 to 206), the scenes and music where a viewer would find "
           "them\n"
           "  --help       this text\n"
           "Keys while it plays:\n"
           "  Space        pause or resume (pictures and music together)\n"
           "  Left, Right  5 seconds back or forward\n"
           "  PageUp/Down  the previous or next scene's start\n"
           "  Home         the start of the show\n"
           "  1 to 7       the start of that scene\n"
           "  L            loop the scene playing now; again to stop looping\n"
           "  F1           show or hide the time line overlay\n"
           "  R            reload every shader from data/Shaders/ (changed files are reloaded by "
           "themselves)\n"
           "  Escape       end the show\n";
}

bool PlayOptions::Parse(int argc, const char* const* argv, std::string& error)
{
    // Parsed into a copy, so a bad argument leaves the caller's options untouched; `seen` lets
    // ReadOption refuse an option given twice.
    PlayOptions parsed;
    std::set<std::string> seen;
    for (int i = 1; i < argc; ++i)
    {
        std::string name, value;
        // The first list holds the flags, the second the options that bring a value in `value`.
        if (!ReadOption(argc, argv, i, {"--help", "-h", "--launcher", "--windowed"}, {"--size", "--start"},
                        seen, name, value, error))
            return false;
        if (name == "--launcher")
            parsed.launcher = true;
        else if (name == "--windowed")
            parsed.windowed = true;
        else if (name == "--help" || name == "-h")
            parsed.help = true;
        else if (name == "--size")
        {
            if (!ParseSize(value, parsed.width, parsed.height))
            {
                error = "--size wants WxH with each side from 1 to 8192, not '" + value + "'";
                return false;
            }
        }
        else if (!ParseNumber(value, parsed.start) || parsed.start < 0.0 || parsed.start > 206.0)
        {
            error = "--start wants a show time from 0 to 206 seconds, not '" + value + "'";
            return false;
        }
    }
    *this = parsed;
    return true;
}

void PlayOptions::ApplyTo(DemoOne& demo) const
{
    demo.showLauncher = launcher;
    // This only clears the fullscreen flag, so without --windowed the demo's own setting stands.
    if (windowed)
        demo.settings.flags &= ~uint32_t(WindowSettings::fullscreen);
    // A width of 0 means no --size was given; a given width is at least 1.
    if (width > 0)
    {
        demo.settings.windowWidth = width;
        demo.settings.windowHeight = height;
    }
    demo.startTime = start;
}

} // namespace QuillonGL
