#include "demo/ShowMain.h"

#include "demo/DemoOne.h"
#include "demo/PlayOptions.h"
#include "platform/DataFolder.h"

#include <cstdio>
#include <string>

namespace QuillonGL
{

int PlayShow(int argc, char** argv)
{
    PlayOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error))
    {
        std::fprintf(stderr, "emberfall: %s\n%s", error.c_str(), PlayOptions::Usage());
        return 2;
    }
    if (options.help)
    {
        std::fputs(PlayOptions::Usage(), stdout);
        return 0;
    }
    // Every shader, picture and the music are read from data/; without it the show would play black.
    if (!EnterDataFolder("emberfall"))
        return 1;
    DemoOne* demo = new DemoOne();
    options.ApplyTo(*demo);
    demo->Run(demo);
    const int exitCode = demo->exitCode;
    delete demo;
    return exitCode;
}

} // namespace QuillonGL
