// Any bytes as a WAV file, decoded as the audio layer loads the music, then the spectrum the show reads
// taken over the decoded sound at its start, middle and end.
#include "FuzzCheck.h"

#include "platform/SpectrumAnalyzer.h"
#include "platform/WavDecoder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QuillonGL;
    std::vector<float> samples(3, 9.0f);
    if (!DecodeWavMono(data, size, samples))
    {
        FuzzRequire(samples.empty(), "a refused file leaves no samples");
        return 0;
    }
    FuzzRequire(!samples.empty(), "a decoded file has samples");
    for (const float s : samples)
        FuzzRequire(std::isfinite(s) && s >= -1.0f && s <= 1.0f, "decoded samples lie in -1..1");

    const int64_t length = static_cast<int64_t>(samples.size());
    float magnitudes[512];
    for (const int64_t centre : {int64_t(0), length / 2, length - 1, length + 100})
    {
        ComputeSpectrumAround(samples, centre, magnitudes);
        // Samples within -1..1 under a Hann window scaled by 4/1024 cannot read above 2 in any bin.
        for (const float m : magnitudes)
            FuzzRequire(std::isfinite(m) && m >= 0.0f && m <= 2.0f, "spectrum magnitudes lie in 0..2");
    }
    return 0;
}
