#include "platform/SpectrumAnalyzer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

// The per-frame cost of the show's spectrum read: one windowed 1024-point transform.
void BM_ComputeSpectrum1024(benchmark::State& state)
{
    std::vector<float> samples(1024), magnitudes(512);
    for (int i = 0; i < 1024; ++i)
        samples[i] = std::sin(0.1f * i) * 0.5f;
    for (auto _ : state)
    {
        QuillonGL::ComputeSpectrum1024(samples.data(), magnitudes.data());
        benchmark::DoNotOptimize(magnitudes.data());
    }
}
BENCHMARK(BM_ComputeSpectrum1024);

} // namespace
