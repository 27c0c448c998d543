// Desktop WAV decoder: SDL2 reads the file and resamples it (the browser decodes its music itself and hands
// over the samples). Mono mixing is shared with the browser build (MonoMix).
#include "platform/WavDecoder.h"

#include "platform/MonoMix.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace QuillonGL
{

namespace
{

// WAV files are written at 8 to 384 kHz; any other rate is a corrupt header, and a very low one would turn
// a few bytes into hours of resampled sound.
constexpr int lowestRate = 8000;
constexpr int highestRate = 384000;
// The show's music lasts 206 s: a file declaring more than an hour is refused before it fills memory.
constexpr double longestSeconds = 3600.0;

// Decodes from `source`, which it closes.
bool DecodeFrom(SDL_RWops* source, std::vector<float>& samples)
{
    samples.clear();
    if (source == nullptr)
        return false;

    // A truncated file must be refused, not played up to where it breaks off.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");

    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(source, 1, &format, &data, &length) == nullptr)
        return false;

    const int channels = format.channels;
    const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * channels;
    // An empty data chunk is no music; the reader hands it back as a null pointer, which must not be copied.
    bool ok = length > 0 && data != nullptr && channels >= 1 && channels <= 8 && frameBytes > 0 &&
              format.freq >= lowestRate && format.freq <= highestRate &&
              static_cast<double>(length / frameBytes) / format.freq <= longestSeconds;
    SDL_AudioCVT cvt = {};
    if (ok)
        ok = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS,
                               format.channels, decodedWavRate) >= 0;
    // The conversion counts its buffer in ints.
    if (ok)
        ok = static_cast<size_t>(length) * cvt.len_mult <= static_cast<size_t>(INT_MAX);
    if (ok)
    {
        cvt.len = static_cast<int>(length);
        cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(length) * cvt.len_mult));
        ok = cvt.buf != nullptr;
        if (ok)
        {
            std::memcpy(cvt.buf, data, length);
            ok = SDL_ConvertAudio(&cvt) == 0;
        }
    }
    SDL_FreeWAV(data);
    if (!ok)
    {
        SDL_free(cvt.buf);
        return false;
    }

    const float* converted = reinterpret_cast<const float*>(cvt.buf);
    const size_t frames = static_cast<size_t>(cvt.len_cvt) / sizeof(float) / channels;
    MixDownToMono(converted, frames, channels, samples);
    SDL_free(cvt.buf);
    return !samples.empty();
}

} // namespace

bool DecodeWavMono(const char* path, std::vector<float>& samples)
{
    samples.clear();
    return path != nullptr && DecodeFrom(SDL_RWFromFile(path, "rb"), samples);
}

bool DecodeWavMono(const void* bytes, size_t size, std::vector<float>& samples)
{
    samples.clear();
    if (bytes == nullptr || size > static_cast<size_t>(INT_MAX))
        return false;
    return DecodeFrom(SDL_RWFromConstMem(bytes, static_cast<int>(size)), samples);
}

} // namespace QuillonGL
