#pragma once

#include <cstddef>
#include <vector>

namespace QuillonGL
{

// The rate every decoded sound comes out at, whatever the file's own.
constexpr int decodedWavRate = 44100;

// Decodes the WAV file at `path` (PCM 8/16/24/32-bit or 32-bit float, mono or stereo, 8 to 384 kHz, at
// most an hour long) into mono floats at `decodedWavRate` in -1..1; stereo is mixed down by averaging.
// Returns false and leaves `samples` empty for a missing, truncated or corrupt file, or one outside those
// limits. Does not need SDL to be initialised.
bool DecodeWavMono(const char* path, std::vector<float>& samples);

// The same for a whole WAV file already in memory (`size` bytes at `bytes`).
bool DecodeWavMono(const void* bytes, size_t size, std::vector<float>& samples);

} // namespace QuillonGL
