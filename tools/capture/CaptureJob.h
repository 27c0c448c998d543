#pragma once

#include "demo/CaptureOptions.h"

#include <string>

namespace QuillonGL
{

// One run of the capture tool: checks the show's files, renders the frames the options ask for and
// writes them as PNGs and/or a video, with a progress bar on standard error.
class CaptureJob
{
public:
    explicit CaptureJob(const CaptureOptions& options) : options(options) {}

    // Returns the process exit code: 0 when everything asked for was written, 1 otherwise (the reason
    // printed on standard error).
    int Run();

    CaptureOptions options;
    // The show's files, relative to the working directory as the show reads them.
    std::string dataDir = "data";
    std::string musicPath = "data/music.wav";

private:
    bool CheckData(std::string& error) const;
};

} // namespace QuillonGL
