// Desktop FFT back-end: FFTW, single precision (libfftw3f); the browser build uses the portable transform.
#include "platform/RealFFT.h"

#include <fftw3.h>

#include <mutex>

namespace QuillonGL
{
namespace
{

constexpr int fftSize = 1024;

// One plan for the whole program. Made by estimate, never by measurement, so the arithmetic (and hence
// every spectrum) is identical from run to run.
struct Plan
{
    Plan()
    {
        input = fftwf_alloc_real(fftSize);
        output = fftwf_alloc_complex(fftSize / 2 + 1);
        plan = fftwf_plan_dft_r2c_1d(fftSize, input, output, FFTW_ESTIMATE);
    }
    ~Plan()
    {
        fftwf_destroy_plan(plan);
        fftwf_free(input);
        fftwf_free(output);
    }

    float* input;
    fftwf_complex* output;
    fftwf_plan plan;
    std::mutex mutex;
};

} // namespace

void RealFFT1024(const float* input, float* bins)
{
    static Plan p;
    // The plan and its buffers are shared; the planner itself is not thread-safe either.
    std::lock_guard<std::mutex> lock(p.mutex);
    for (int i = 0; i < fftSize; ++i)
        p.input[i] = input[i];
    fftwf_execute(p.plan);
    for (int i = 0; i < fftSize / 2; ++i)
    {
        bins[2 * i] = p.output[i][0];
        bins[2 * i + 1] = p.output[i][1];
    }
}

} // namespace QuillonGL
