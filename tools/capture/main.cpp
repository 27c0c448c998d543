/*
 * Parses the capture options and answers a help request or a dry run without touching any files.
 * Otherwise it makes the output paths absolute, changes into the data folder and runs one capture
 * job, whose result becomes the exit code.
 */
#include "CaptureJob.h"
#include "demo/CaptureOptions.h"
#include "platform/DataFolder.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    QuillonGL::CaptureOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error))
    {
        // Bad arguments print the reason followed by the usage text, and exit with code 2.
        std::fprintf(stderr, "emberfall-capture: %s\n%s", error.c_str(), QuillonGL::CaptureOptions::Usage());
        return 2;
    }
    if (options.help)
    {
        std::fputs(QuillonGL::CaptureOptions::Usage(), stdout);
        return 0;
    }
    if (options.dryRun)
    {
        std::fputs(options.Plan().c_str(), stdout);
        return 0;
    }
    // The output paths name places from where the tool was started, before it moves to the data folder.
    options.out = QuillonGL::AbsoluteFromHere(options.out);
    options.video = QuillonGL::AbsoluteFromHere(options.video);
    options.musicReport = QuillonGL::AbsoluteFromHere(options.musicReport);
    // If the data folder cannot be entered, the tool stops with exit code 1 before any rendering.
    if (!QuillonGL::EnterDataFolder("emberfall-capture"))
        return 1;
    return QuillonGL::CaptureJob(options).Run();
}
