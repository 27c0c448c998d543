#pragma once

#include "music/MusicStream.h"

namespace QuillonGL
{

// Spectrum bin `bin` of `music`, or silence while a scene has no music record yet (tests, benchmarks,
// a scene updated before Init).
inline float SpectrumBin(const MusicStream* music, int bin)
{
    return music != nullptr ? music->spectrum[bin] : 0.0f;
}

} // namespace QuillonGL
