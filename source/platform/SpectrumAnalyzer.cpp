#include "platform/SpectrumAnalyzer.h"

#include <fftw3.h>

#include <cmath>
#include <mutex>
#include <numbers>

namespace QuillonGL
{
namespace
{

constexpr int fftSize = 1024;

// One plan for the whole program. Made by estimate, never by measurement, so the arithmetic (and hence
// every spectrum) is identical from run to run.
struct SpectrumPlan
{
    SpectrumPlan()
    {
        input = fftwf_alloc_real(fftSize);
        output = fftwf_alloc_complex(fftSize / 2 + 1);
        plan = fftwf_plan_dft_r2c_1d(fftSize, input, output, FFTW_ESTIMATE);
        for (int i = 0; i < fftSize; ++i)
            window[i] = 0.5f * (1.0f - std::cos(2.0f * std::numbers::pi_v<float> * i / fftSize));
    }
    ~SpectrumPlan()
    {
        fftwf_destroy_plan(plan);
        fftwf_free(input);
        fftwf_free(output);
    }

    float* input;
    fftwf_complex* output;
    fftwf_plan plan;
    float window[fftSize];
    std::mutex mutex;
};

SpectrumPlan& Plan()
{
    static SpectrumPlan plan;
    return plan;
}

} // namespace

void ComputeSpectrum1024(const float* samples, float* magnitudes)
{
    SpectrumPlan& p = Plan();
    // The plan and its buffers are shared; the planner itself is not thread-safe either.
    std::lock_guard<std::mutex> lock(p.mutex);
    for (int i = 0; i < fftSize; ++i)
        p.input[i] = samples[i] * p.window[i];
    fftwf_execute(p.plan);
    // A Hann window sums to N/2, so a sine of amplitude A peaks at A*N/4 in its bin.
    const float scale = 4.0f / fftSize;
    for (int i = 0; i < fftSize / 2; ++i)
        magnitudes[i] = std::hypot(p.output[i][0], p.output[i][1]) * scale;
}

void ComputeSpectrumAround(const std::vector<float>& sound, int64_t centre, float* magnitudes)
{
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
