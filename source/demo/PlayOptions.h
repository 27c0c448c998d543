#pragma once

#include <string>

namespace QuillonGL
{

class DemoOne;

// The show's command line. With no arguments the show plays as it always has: 1920x1080 fullscreen
// from the start, without asking.
struct PlayOptions
{
    // Parses argv[1..argc-1]. False with `error` for an unknown option, a missing or bad value, or an
    // option given twice; the options are then left as they were.
    bool Parse(int argc, const char* const* argv, std::string& error);
    // The text printed for --help and after a usage error.
    static const char* Usage();
    // Sets the demo's launcher, window and start time from the options, before Run.
    void ApplyTo(DemoOne& demo) const;

    bool help = false;
    bool launcher = false;
    bool windowed = false;
    // 0 when no --size was given: the demo keeps its own size.
    int width = 0;
    int height = 0;
    double start = 0.0;
};

} // namespace QuillonGL
