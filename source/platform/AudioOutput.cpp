#include "platform/AudioOutput.h"

#include "platform/AudioDevice.h"
#include "platform/SpectrumAnalyzer.h"
#include "platform/WavDecoder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace QuillonGL
{
namespace
{

constexpr uint32_t sampleHandleBase = 0x10000u;
constexpr uint32_t channelHandleBase = 0x20000u;

// A decoded sample and its single channel. `samples` never changes after loading, so the audio thread
// reads it freely; the play state is shared through atomics.
struct Sample
{
    std::vector<float> samples;
    bool channelHandedOut = false;
    std::atomic<bool> playing{false};
    std::atomic<bool> started{false};
    std::atomic<bool> paused{false};
    // Frame the latest device callback began with, and when that callback ran. The callback makes the
    // sequence odd while it writes these three, so the main thread reads them together without taking the
    // device's lock, which would hold up the next callback whenever the main thread is preempted inside it.
    std::atomic<uint32_t> sequence{0};
    std::atomic<int64_t> position{0};
    std::atomic<uint64_t> callbackCounter{0};
    std::atomic<int> callbackFrames{0};
    // Set when the main thread moved the channel: `position` is then what was audible at
    // `callbackCounter`, and the next callback starts where the music has got to since.
    std::atomic<bool> moved{false};
    // On the offline clock: the position audible at offline time `offlineAnchorTime`.
    double offlineAnchorPosition = 0.0;
    double offlineAnchorTime = 0.0;
    // On a device that plays samples itself: the sample's voice there, and whether it plays, from
    // `position` on (stopped, `position` is where the channel stands).
    int voice = -1;
    bool voicePlaying = false;
};

struct AudioState
{
    bool initialised = false;
    bool offline = false;
    // AudioHoldOnOfflineClock: the offline clock rules while a device stays open, playing silence.
    std::atomic<bool> held{false};
    bool deviceOpen = false;
    // The open device plays each sample itself (AudioDevicePlaysSamples).
    bool voiced = false;
    // The open device stopped working and has not come back yet.
    bool deviceLost = false;
    int deviceChannels = 2;
    double offlineTime = 0.0;
    // Whether the offline clock stands for a device: never set, working, or lost after working.
    enum class OfflineDevice
    {
        none,
        working,
        lost
    } offlineDevice = OfflineDevice::none;
    std::vector<std::unique_ptr<Sample>> samples;
};

AudioState state;

// Holds the device's lock while the sample list or a channel's position changes under the audio thread.
class DeviceLock
{
public:
    DeviceLock()
    {
        if (state.deviceOpen)
            AudioDeviceLock();
    }
    ~DeviceLock()
    {
        if (state.deviceOpen)
            AudioDeviceUnlock();
    }
};

void MixCallback(float* out, int frames, int channels)
{
    std::fill(out, out + frames * channels, 0.0f);
    if (state.held.load())
        return;
    const uint64_t now = AudioClockTicks();
    for (const std::unique_ptr<Sample>& sample : state.samples)
    {
        if (!sample->playing.load() || sample->paused.load())
            continue;
        sample->sequence.fetch_add(1);
        int64_t start = sample->position.load();
        if (sample->moved.exchange(false))
            start += static_cast<int64_t>(static_cast<double>(now - sample->callbackCounter.load()) /
                                          static_cast<double>(AudioClockTicksPerSecond()) * decodedWavRate);
        const int64_t size = static_cast<int64_t>(sample->samples.size());
        for (int f = 0; f < frames && start + f < size; ++f)
            for (int c = 0; c < channels; ++c)
                out[f * channels + c] += sample->samples[start + f];
        sample->callbackCounter.store(now);
        sample->callbackFrames.store(frames);
        sample->position.store(start + frames);
        sample->sequence.fetch_add(1);
        if (start + frames >= size)
            sample->playing.store(false);
    }
    for (int i = 0; i < frames * channels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

Sample* FindSample(uint32_t handle, uint32_t base)
{
    if (handle < base || handle - base >= state.samples.size())
        return nullptr;
    return state.samples[handle - base].get();
}

// The frame the listener hears now: the start of the chunk last handed to the device plus the time since,
// at most that chunk's length. On the offline clock, the caller's time.
double AudibleFrame(const Sample& sample)
{
    if (state.offline || state.held.load())
    {
        if (sample.paused.load())
            return sample.offlineAnchorPosition * decodedWavRate;
        return (sample.offlineAnchorPosition + state.offlineTime - sample.offlineAnchorTime) * decodedWavRate;
    }
    if (state.voiced)
    {
        const double from = static_cast<double>(sample.position.load());
        if (!sample.voicePlaying)
            return from;
        return std::min(from + AudioVoiceHeard(sample.voice) * decodedWavRate,
                        static_cast<double>(sample.samples.size()));
    }
    int64_t position = 0;
    int frames = 0;
    uint64_t counter = 0;
    bool moved = false;
    // The three values describe one chunk only when read together: a callback running between the reads
    // would mix two chunks and could put the position a whole chunk back, so they are read again then.
    for (;;)
    {
        const uint32_t before = sample.sequence.load();
        if (before % 2 == 1)
        {
            std::this_thread::yield();
            continue;
        }
        position = sample.position.load();
        frames = sample.callbackFrames.load();
        counter = sample.callbackCounter.load();
        moved = sample.moved.load();
        if (sample.sequence.load() == before)
            break;
    }
    if (sample.paused.load())
        return static_cast<double>(position);
    const int64_t start = position - frames;
    if (counter == 0)
        return static_cast<double>(std::max<int64_t>(start, 0));
    const double elapsed =
        static_cast<double>(AudioClockTicks() - counter) / static_cast<double>(AudioClockTicksPerSecond());
    if (moved)
        return static_cast<double>(position) + elapsed * decodedWavRate;
    return static_cast<double>(start) + std::min(elapsed * decodedWavRate, static_cast<double>(frames));
}

// On a device that plays samples itself: the channel's voice plays from where the channel stands whenever
// the channel is heard, and is silent otherwise.
void SyncVoice(Sample& sample)
{
    if (!state.voiced || sample.voice < 0)
        return;
    const bool heard = sample.playing.load() && !sample.paused.load() && !state.held.load();
    if (heard)
        AudioVoicePlay(sample.voice, sample.position.load());
    else if (sample.voicePlaying)
        AudioVoiceStop(sample.voice);
    sample.voicePlaying = heard;
}

// Puts the channel at sample frame `frame` now, paused or playing on from there, on both clocks.
void MoveChannel(Sample& sample, double frame, bool paused)
{
    const int64_t size = static_cast<int64_t>(sample.samples.size());
    const int64_t at = std::clamp<int64_t>(std::llround(frame), 0, size);
    sample.offlineAnchorPosition = static_cast<double>(at) / decodedWavRate;
    sample.offlineAnchorTime = state.offlineTime;
    DeviceLock lock;
    sample.position.store(at);
    sample.callbackFrames.store(0);
    sample.callbackCounter.store(AudioClockTicks());
    sample.moved.store(true);
    sample.paused.store(paused);
    SyncVoice(sample);
}

// Whether the open device plays. When it is lost each channel is moved to where it was heard last, which
// lets its place run on with the clock from there, so a device that comes back carries the music on from
// where it has got to in the meantime instead of from where the sound stopped.
bool DeviceWorks()
{
    if (!state.deviceOpen)
        return false;
    const bool lost = AudioDeviceStopped();
    if (lost && !state.deviceLost)
        for (const std::unique_ptr<Sample>& sample : state.samples)
            if (sample->playing.load())
                MoveChannel(*sample, AudibleFrame(*sample), sample->paused.load());
    state.deviceLost = lost;
    return !lost;
}

// Wide name to a UTF-8 path with forward slashes.
std::string PathFromWide(const wchar_t* name)
{
    std::string out;
    for (; *name != 0; ++name)
    {
        uint32_t c = static_cast<uint32_t>(*name);
        if (c == '\\')
            c = '/';
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else if (c < 0x800)
        {
            out.push_back(static_cast<char>(0xc0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
        else if (c < 0x10000)
        {
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
        else
        {
            out.push_back(static_cast<char>(0xf0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

} // namespace

bool AudioUseOfflineClock(bool offline)
{
    if (state.initialised)
        return false;
    state.offline = offline;
    return true;
}

void AudioHoldOnOfflineClock(bool hold)
{
    if (state.held.load() == hold)
        return;
    // A voice leaving the device is put where it was heard; one coming back plays on from where it was put.
    if (hold)
        for (const std::unique_ptr<Sample>& sample : state.samples)
            if (sample->voicePlaying)
                sample->position.store(std::llround(AudibleFrame(*sample)));
    state.held.store(hold);
    for (const std::unique_ptr<Sample>& sample : state.samples)
        SyncVoice(*sample);
}

void AudioSetOfflineTime(double seconds)
{
    state.offlineTime = std::max(seconds, 0.0);
}

double AudioOfflineTime()
{
    return state.offlineTime;
}

void AudioSetOfflineDevice(bool working)
{
    using OfflineDevice = AudioState::OfflineDevice;
    if (working)
        state.offlineDevice = OfflineDevice::working;
    else if (state.offlineDevice == OfflineDevice::working)
        state.offlineDevice = OfflineDevice::lost;
}

bool AudioInit(int device, uint32_t frequency, uint32_t)
{
    if (state.initialised || device != -1 || frequency == 0)
        return false;
    if (state.offline)
    {
        state.offlineTime = 0.0;
        state.initialised = true;
        return true;
    }
    if (!AudioDeviceOpen(static_cast<int>(frequency), MixCallback, state.deviceChannels))
        return false;
    state.deviceOpen = true;
    state.voiced = AudioDevicePlaysSamples();
    state.initialised = true;
    return true;
}

uint32_t AudioSampleLoad(const wchar_t* path, uint32_t maxPlaybacks, uint32_t)
{
    if (!state.initialised || path == nullptr || maxPlaybacks < 1)
        return 0;
    auto sample = std::make_unique<Sample>();
    if (!DecodeSoundFile(PathFromWide(path).c_str(), sample->samples))
        return 0;
    if (state.voiced)
    {
        sample->voice = AudioVoiceCreate(sample->samples.data(), sample->samples.size(), decodedWavRate);
        if (sample->voice < 0)
            return 0;
    }
    DeviceLock lock;
    state.samples.push_back(std::move(sample));
    return sampleHandleBase + static_cast<uint32_t>(state.samples.size() - 1);
}

uint32_t AudioSampleGetChannel(uint32_t sampleHandle, bool onlyNew)
{
    Sample* sample = FindSample(sampleHandle, sampleHandleBase);
    if (sample == nullptr || (onlyNew && sample->channelHandedOut))
        return 0;
    sample->channelHandedOut = true;
    return channelHandleBase + (sampleHandle - sampleHandleBase);
}

bool AudioChannelPlay(uint32_t channel, bool restart)
{
    Sample* sample = FindSample(channel, channelHandleBase);
    if (sample == nullptr || !sample->channelHandedOut)
        return false;
    // A voice's position is where it started: it has ended once what is heard reaches the end.
    const double reached =
        state.voiced ? AudibleFrame(*sample) : static_cast<double>(sample->position.load());
    DeviceLock lock;
    const bool ended = reached >= static_cast<double>(sample->samples.size());
    if (restart || ended)
    {
        sample->position.store(0);
        sample->callbackCounter.store(0);
        sample->callbackFrames.store(0);
        sample->moved.store(false);
    }
    if (restart || ended || !sample->started.load())
    {
        sample->offlineAnchorPosition = 0.0;
        sample->offlineAnchorTime = state.offlineTime;
    }
    sample->started.store(true);
    if (sample->paused.load())
        MoveChannel(*sample, AudibleFrame(*sample), false);
    sample->playing.store(true);
    // A voice already playing plays on, unless sent back to the start.
    if (restart || ended || !sample->voicePlaying)
        SyncVoice(*sample);
    return true;
}

bool AudioChannelGetData(uint32_t channel, float* buffer, uint32_t request)
{
    Sample* sample = FindSample(channel, channelHandleBase);
    if (sample == nullptr || buffer == nullptr || request != AudioDataFFT1024 || !sample->started.load())
        return false;
    ComputeSpectrumAround(sample->samples, static_cast<int64_t>(AudibleFrame(*sample)), buffer);
    return true;
}

bool AudioChannelSetPosition(uint32_t channel, double seconds)
{
    Sample* sample = FindSample(channel, channelHandleBase);
    if (sample == nullptr || !sample->playing.load())
        return false;
    MoveChannel(*sample, std::max(seconds, 0.0) * decodedWavRate, sample->paused.load());
    return true;
}

bool AudioChannelPause(uint32_t channel, bool paused)
{
    Sample* sample = FindSample(channel, channelHandleBase);
    if (sample == nullptr || !sample->playing.load())
        return false;
    if (sample->paused.load() != paused)
        MoveChannel(*sample, AudibleFrame(*sample), paused);
    return true;
}

double AudioChannelPosition(uint32_t channel)
{
    const Sample* sample = FindSample(channel, channelHandleBase);
    if (sample == nullptr)
        return -1.0;
    return AudibleFrame(*sample) / decodedWavRate;
}

double AudioChannelDevicePosition(uint32_t channel)
{
    const Sample* sample = FindSample(channel, channelHandleBase);
    const bool device =
        state.offline ? state.offlineDevice == AudioState::OfflineDevice::working : DeviceWorks();
    // Paused, or held on the offline clock while the device plays silence, nothing of it is heard.
    if (sample == nullptr || !device || !sample->playing.load() || sample->paused.load() || state.held.load())
        return -1.0;
    const double frame = AudibleFrame(*sample);
    return frame < static_cast<double>(sample->samples.size()) ? frame / decodedWavRate : -1.0;
}

bool AudioDeviceLost()
{
    if (state.offline)
        return state.offlineDevice == AudioState::OfflineDevice::lost;
    return state.deviceOpen && !DeviceWorks();
}

bool AudioStop()
{
    if (!state.initialised)
        return false;
    DeviceLock lock;
    for (const std::unique_ptr<Sample>& sample : state.samples)
    {
        sample->playing.store(false);
        sample->started.store(false);
        sample->paused.store(false);
        SyncVoice(*sample);
    }
    if (state.deviceOpen)
        AudioDevicePause(true);
    return true;
}

bool AudioFree()
{
    if (!state.initialised)
        return false;
    if (state.deviceOpen)
        AudioDeviceClose();
    state.deviceOpen = false;
    state.voiced = false;
    state.deviceLost = false;
    state.samples.clear();
    state.offlineDevice = AudioState::OfflineDevice::none;
    state.held.store(false);
    state.initialised = false;
    return true;
}

} // namespace QuillonGL
