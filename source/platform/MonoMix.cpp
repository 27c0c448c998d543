/*
 * Averages each frame's channels, then clips the result to -1..1 and turns anything non-finite
 * into silence.
 */
#include "platform/MonoMix.h"

#include <algorithm>
#include <cmath>

namespace QuillonGL
{

void MixDownToMono(const float* interleaved, size_t frames, int channels, std::vector<float>& mono)
{
    mono.resize(frames);
    for (size_t i = 0; i < frames; ++i)
    {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += interleaved[i * channels + c];
        // With zero channels the sum stays 0 and 0/0 is NaN, so every sample becomes 0.
        const float mixed = sum / channels;
        mono[i] = std::isfinite(mixed) ? std::clamp(mixed, -1.0f, 1.0f) : 0.0f;
    }
}

} // namespace QuillonGL
