#include "CaptureJob.h"
#include "CaptureOptions.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    QuillonGL::CaptureOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error))
    {
        std::fprintf(stderr, "emberfall-capture: %s\n%s", error.c_str(), QuillonGL::CaptureOptions::Usage());
        return 2;
    }
    if (options.help)
    {
        std::fputs(QuillonGL::CaptureOptions::Usage(), stdout);
        return 0;
    }
    return QuillonGL::CaptureJob(options).Run();
}
