#pragma once

#include "platform/RealFFT.h"

#include <cstdint>
#include <vector>

namespace QuillonGL
{

// 512 magnitudes of a Hann-windowed 1024-point FFT of `samples` (1024 mono floats). Bin i covers
// frequencies around i * rate / 1024. Scaled so a full-scale sine centred on a bin reads 1.0 there
// (about 0.85 when it falls half-way between two bins); silence reads 0. Safe to call from any thread.
// `fft` is the transform used: the build's own unless a test compares another.
void ComputeSpectrum1024(const float* samples, float* magnitudes, RealFFTFunction fft = RealFFT1024);

// The spectrum of the 1024 samples of `sound` centred on sample `centre`; samples before its start or past
// its end count as silence, so any centre is safe.
void ComputeSpectrumAround(const std::vector<float>& sound, int64_t centre, float* magnitudes);

} // namespace QuillonGL
