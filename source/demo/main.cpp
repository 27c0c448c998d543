#include "demo/DemoOne.h"
#include "platform/DataFolder.h"

int main()
{
    // Every shader, picture and the music are read from data/; without it the show would play black.
    if (!QuillonGL::EnterDataFolder("emberfall"))
        return 1;
    QuillonGL::DemoOne* demo = new QuillonGL::DemoOne();
    demo->Run(demo);
    const int exitCode = demo->exitCode;
    delete demo;
    return exitCode;
}
