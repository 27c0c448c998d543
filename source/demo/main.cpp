#include "demo/DemoOne.h"
#include "demo/PlayOptions.h"
#include "platform/DataFolder.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    QuillonGL::PlayOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error))
    {
        std::fprintf(stderr, "emberfall: %s\n%s", error.c_str(), QuillonGL::PlayOptions::Usage());
        return 2;
    }
    if (options.help)
    {
        std::fputs(QuillonGL::PlayOptions::Usage(), stdout);
        return 0;
    }
    // Every shader, picture and the music are read from data/; without it the show would play black.
    if (!QuillonGL::EnterDataFolder("emberfall"))
        return 1;
    QuillonGL::DemoOne* demo = new QuillonGL::DemoOne();
    options.ApplyTo(*demo);
    demo->Run(demo);
    const int exitCode = demo->exitCode;
    delete demo;
    return exitCode;
}
