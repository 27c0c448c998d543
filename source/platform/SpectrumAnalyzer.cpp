/*
 * Builds a 512-bin magnitude spectrum from 1024 samples. It applies a Hann window, runs the given
 * real FFT and turns each interleaved real/imaginary pair into a scaled magnitude.
 * ComputeSpectrumAround first copies a zero-padded window around a centre sample.
 */
#include "platform/SpectrumAnalyzer.h"

#include <cmath>
#include <numbers>

namespace QuillonGL
{
namespace
{

constexpr int fftSize = 1024;

struct HannWindow
{
    HannWindow()
    {
        for (int i = 0; i < fftSize; ++i)
            weights[i] = 0.5f * (1.0f - std::cos(2.0f * std::numbers::pi_v<float> * i / fftSize));
    }
    float weights[fftSize];
};

} // namespace

void ComputeSpectrum1024(const float* samples, float* magnitudes, RealFFTFunction fft)
{
    // Static, so the weights are computed once, on first call, and the initialisation is
    // thread-safe.
    static const HannWindow window;
    float windowed[fftSize];
    for (int i = 0; i < fftSize; ++i)
        windowed[i] = samples[i] * window.weights[i];
    float bins[fftSize];
    fft(windowed, bins);
    // A Hann window sums to N/2, so a sine of amplitude A peaks at A*N/4 in its bin.
    const float scale = 4.0f / fftSize;
    for (int i = 0; i < fftSize / 2; ++i)
        magnitudes[i] = std::hypot(bins[2 * i], bins[2 * i + 1]) * scale;
}

void ComputeSpectrumAround(const std::vector<float>& sound, int64_t centre, float* magnitudes)
{
    // With centre 0, first is -512, so the first half of the window reads as silence.
    const int64_t first = centre - fftSize / 2;
    const int64_t size = static_cast<int64_t>(sound.size());
    float window[fftSize];
    for (int i = 0; i < fftSize; ++i)
    {
        const int64_t at = first + i;
        window[i] = (at >= 0 && at < size) ? sound[static_cast<size_t>(at)] : 0.0f;
    }
    ComputeSpectrum1024(window, magnitudes);
}

} // namespace QuillonGL
