#pragma once

#include "FrameAccumulator.h"
#include "demo/CaptureOptions.h"
#include "demo/CapturedFrame.h"

#include <string>

namespace QuillonGL
{

class ShowRenderer;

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
    // Brings the show to output frame `frame` and draws it: one instant at the output size, or the
    // exposure's instants at the supersampled size averaged down.
    void RenderFrame(ShowRenderer& show, long long frame, CapturedFrame& picture);

    // The film options' working pictures, kept from frame to frame.
    FrameAccumulator exposure;
    CapturedFrame drawn;
};

} // namespace QuillonGL
