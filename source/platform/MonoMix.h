#pragma once

#include <cstddef>
#include <vector>

namespace QuillonGL
{

// `frames` interleaved frames of `channels` floats averaged into one channel at `mono` (resized to fit).
// Decoded sound may hold any value, NaN included, and resamplers overshoot on full-scale edges; the
// spectrum and the mixer count on -1..1, so anything else is clipped and a value that is not a number is
// silence. Both builds mix their decoded music here, so they hear and analyse the same samples.
void MixDownToMono(const float* interleaved, size_t frames, int channels, std::vector<float>& mono);

} // namespace QuillonGL
