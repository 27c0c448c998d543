#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace QuillonGL
{

class ShowRenderer;

// What the music gave a rendered frame: the length of the decoded piece in samples, and the spectrum the
// show read at that frame's time. The desktop capture and the browser's stills write it alike, so the two
// builds' music can be held to each other.
struct MusicReport
{
    size_t samples = 0;
    std::vector<float> spectrum;

    // The music of the frame `show` last rendered.
    static MusicReport Of(const ShowRenderer& show);
    // As a JSON object: {"musicSamples": N, "spectrum": [512 numbers]}.
    std::string Json() const;
};

} // namespace QuillonGL
