// Desktop audio back-end: the output device through SDL2's audio subsystem (its own dummy and disk drivers
// work headless), SDL's performance counter as the clock, WAV files decoded with DecodeWavMono.
#include "platform/AudioDevice.h"

#include "platform/WavDecoder.h"

#include <SDL.h>

namespace QuillonGL
{

namespace
{

SDL_AudioDeviceID device = 0;
AudioDeviceFill deviceFill = nullptr;
int deviceChannels = 2;

void Callback(void*, Uint8* stream, int length)
{
    const int frames = length / static_cast<int>(sizeof(float)) / deviceChannels;
    deviceFill(reinterpret_cast<float*>(stream), frames, deviceChannels);
}

// Closing the audio subsystem alone leaves SDL's own start-up state behind (its session-bus connection
// among it); only a full quit releases that, and nothing else here uses SDL.
void StopSdlAudio()
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

} // namespace

bool AudioDeviceOpen(int rate, AudioDeviceFill fill, int& channels)
{
    if (device != 0 || fill == nullptr)
        return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        StopSdlAudio();
        return false;
    }
    SDL_AudioSpec want = {};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // The chunk is also what a sound server buffers ahead: 1024 frames (23 ms) ran dry whenever a busy
    // machine woke this thread late, and each time the music fell behind the wall clock for good (0.5 to
    // 0.9 % under four busy loops); 2048 (46 ms) still did now and then, 4096 (93 ms) kept it within a few
    // milliseconds over the same runs.
    want.samples = 4096;
    want.callback = Callback;
    SDL_AudioSpec have = {};
    deviceFill = fill;
    // No changes allowed: SDL converts our stereo floats to whatever the hardware wants.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0)
    {
        StopSdlAudio();
        return false;
    }
    deviceChannels = have.channels;
    channels = have.channels;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioDevicePause(bool paused)
{
    if (device != 0)
        SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

bool AudioDeviceStopped()
{
    // A device that stopped working is disabled: it reads as stopped, where a paused one reads as paused.
    return device != 0 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
}

void AudioDeviceClose()
{
    if (device == 0)
        return;
    SDL_CloseAudioDevice(device);
    device = 0;
    StopSdlAudio();
}

void AudioDeviceLock()
{
    if (device != 0)
        SDL_LockAudioDevice(device);
}

void AudioDeviceUnlock()
{
    if (device != 0)
        SDL_UnlockAudioDevice(device);
}

// SDL asks for chunks: the layer mixes every sample into them.
bool AudioDevicePlaysSamples()
{
    return false;
}

int AudioVoiceCreate(const float*, size_t, int)
{
    return -1;
}

void AudioVoicePlay(int, int64_t) {}

void AudioVoiceStop(int) {}

double AudioVoiceHeard(int)
{
    return 0.0;
}

uint64_t AudioClockTicks()
{
    return SDL_GetPerformanceCounter();
}

uint64_t AudioClockTicksPerSecond()
{
    return SDL_GetPerformanceFrequency();
}

bool DecodeSoundFile(const char* path, std::vector<float>& samples)
{
    return DecodeWavMono(path, samples);
}

} // namespace QuillonGL
