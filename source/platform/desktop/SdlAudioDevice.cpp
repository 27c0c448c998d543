// Desktop audio back-end: the output device through SDL2's audio subsystem (its own dummy and disk drivers
// work headless), SDL's performance counter as the clock, WAV files decoded with DecodeWavMono.
#include "platform/AudioDevice.h"

#include "platform/WavDecoder.h"

#include <SDL.h>

#include <atomic>
#include <thread>

namespace QuillonGL
{

namespace
{

SDL_AudioDeviceID device = 0;
AudioDeviceFill deviceFill = nullptr;
int deviceChannels = 2;
int deviceRate = 44100;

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

// Starts SDL's audio and opens the default output, paused; 0 when there is none.
SDL_AudioDeviceID OpenDefault(int rate, int& channels)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        StopSdlAudio();
        return 0;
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
    // No changes allowed: SDL converts our stereo floats to whatever the hardware wants.
    const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (opened == 0)
    {
        StopSdlAudio();
        return 0;
    }
    channels = have.channels;
    return opened;
}

// A lost device is given up and the default output tried again on a thread of its own, since reaching a
// sound server can take a while and the frames must go on meanwhile. Until the thread is joined the main
// thread leaves SDL alone (`device` is 0); the output it opens stays paused until then, so no chunk is
// mixed before the layer has put its channels where the music has got to.
struct Reopening
{
    std::thread thread;
    std::atomic<bool> finished{false};
    SDL_AudioDeviceID opened = 0;
    int channels = 2;
    uint64_t began = 0;
    bool lost = false;
} reopening;

constexpr double retryInterval = 1.0;

void ReopenInBackground(SDL_AudioDeviceID dead)
{
    reopening.finished.store(false);
    reopening.began = SDL_GetPerformanceCounter();
    reopening.thread = std::thread(
        [dead]
        {
            if (dead != 0)
            {
                SDL_CloseAudioDevice(dead);
                StopSdlAudio();
            }
            reopening.opened = OpenDefault(deviceRate, reopening.channels);
            reopening.finished.store(true);
        });
}

void JoinReopening()
{
    if (reopening.thread.joinable())
        reopening.thread.join();
}

} // namespace

bool AudioDeviceOpen(int rate, AudioDeviceFill fill, int& channels)
{
    if (device != 0 || reopening.lost || fill == nullptr)
        return false;
    deviceFill = fill;
    deviceRate = rate;
    device = OpenDefault(rate, deviceChannels);
    if (device == 0)
        return false;
    channels = deviceChannels;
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
    if (!reopening.lost)
    {
        // A device that stopped working is disabled: it reads as stopped, where a paused one reads as paused.
        if (device == 0 || SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_STOPPED)
            return false;
        reopening.lost = true;
        ReopenInBackground(device);
        device = 0;
        return true;
    }
    if (!reopening.finished.load())
        return true;
    JoinReopening();
    if (reopening.opened == 0)
    {
        // At most one try a second, counted from the start of the last.
        const double since = static_cast<double>(SDL_GetPerformanceCounter() - reopening.began) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        if (since >= retryInterval)
            ReopenInBackground(0);
        return true;
    }
    // The layer mixes for the channel count it was first given; a device that came back with another is
    // not taken.
    if (reopening.channels != deviceChannels)
    {
        SDL_CloseAudioDevice(reopening.opened);
        StopSdlAudio();
        reopening.opened = 0;
        return true;
    }
    device = reopening.opened;
    reopening.opened = 0;
    reopening.lost = false;
    SDL_PauseAudioDevice(device, 0);
    return false;
}

void AudioDeviceClose()
{
    JoinReopening();
    if (reopening.opened != 0)
    {
        SDL_CloseAudioDevice(reopening.opened);
        reopening.opened = 0;
    }
    const bool open = device != 0 || reopening.lost;
    reopening.lost = false;
    if (device != 0)
        SDL_CloseAudioDevice(device);
    device = 0;
    if (open)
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
