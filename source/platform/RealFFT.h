#pragma once

namespace QuillonGL
{

// Bins 0 to 511 of the discrete Fourier transform of 1024 real samples at `input`, unscaled, as 512
// (real, imaginary) pairs at `bins`. Safe to call from any thread.
using RealFFTFunction = void (*)(const float* input, float* bins);

// The build's own: FFTW on the desktop (plans made by estimate, so identical from run to run), the
// portable one in the browser.
void RealFFT1024(const float* input, float* bins);

// A transform that builds anywhere, from a header-only library; compiled into both builds, so the desktop's
// tests can hold the two to the same spectra.
void PortableRealFFT1024(const float* input, float* bins);

} // namespace QuillonGL
