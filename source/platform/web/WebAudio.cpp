// Browser audio back-end: the page's AudioContext (made by the page at the viewer's click, since browsers
// start sound only after a gesture, at 44100 Hz) plays each sample itself: the mono sound is copied once into
// an AudioBuffer, and a buffer source started at an offset plays it on the browser's audio thread, so a slow
// frame or a busy page never holds the sound. A seek, a pause or a loop stops the source and starts a new one
// where the layer puts the channel. What is heard is read from the context's clock at its output (the
// latency to the listener taken off), so the pictures follow the sound as on the desktop. The page suspends
// the context while the tab is hidden or the graphics are lost: the context's clock, the music and with them
// the show's time then hold. Sound files are decoded by the browser when the page loads and mixed to mono
// here, as on the desktop. Everything runs on the page's one thread, so the device needs no lock.
#include "platform/AudioDevice.h"

#include "platform/MonoMix.h"

#include <emscripten.h>

#include <string>

namespace QuillonGL
{

bool AudioDeviceOpen(int rate, AudioDeviceFill fill, int& channels)
{
    if (fill == nullptr)
        return false;
    const int opened = EM_ASM_INT(
        {
            const context = Module.audioContext;
            if (!context || context.sampleRate != $0 || context.state == "closed" || Module.voices)
                return 0;
            Module.voices = [];
            // The context time the listener hears now: the output's own timestamp, carried on by the page's
            // clock since it was taken while the context runs, else the time rendered less the latency.
            Module.heardContextTime = function()
            {
                const stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
                if (stamp && stamp.contextTime > 0)
                {
                    let since = 0;
                    if (context.state == "running")
                        since =
                            Math.min(Math.max((performance.now() - stamp.performanceTime) / 1000, 0), 0.1);
                    return stamp.contextTime + since;
                }
                return context.currentTime - (context.outputLatency || context.baseLatency || 0);
            };
            context.resume();
            return 1;
        },
        rate);
    if (opened == 0)
        return false;
    channels = 2;
    return true;
}

bool AudioDevicePlaysSamples()
{
    return true;
}

int AudioVoiceCreate(const float* samples, size_t frames, int rate)
{
    return EM_ASM_INT(
        {
            const context = Module.audioContext;
            if (!context || !Module.voices || $1 == 0)
                return -1;
            let buffer;
            try
            {
                buffer = context.createBuffer(1, $1, $2);
            }
            catch (e)
            {
                return -1;
            }
            buffer.copyToChannel(Module.HEAPF32.subarray($0 >> 2, ($0 >> 2) + $1), 0);
            Module.voices.push({buffer : buffer, source : null, offset : 0, startedAt : 0});
            return Module.voices.length - 1;
        },
        samples, frames, rate);
}

void AudioVoicePlay(int voice, int64_t from)
{
    EM_ASM(
        {
            const context = Module.audioContext;
            const voice = Module.voices[$0];
            if (voice.source)
                voice.source.stop();
            voice.source = null;
            const offset = $1 / voice.buffer.sampleRate;
            if (offset >= voice.buffer.duration)
                return;
            const source = context.createBufferSource();
            source.buffer = voice.buffer;
            source.connect(context.destination);
            // Started now, it is first heard when the context's output reaches the time it was started at.
            source.start(0, offset);
            voice.source = source;
            voice.offset = offset;
            voice.startedAt = context.currentTime;
        },
        voice, static_cast<double>(from));
}

void AudioVoiceStop(int voice)
{
    EM_ASM(
        {
            const voice = Module.voices[$0];
            if (voice.source)
                voice.source.stop();
            voice.source = null;
        },
        voice);
}

double AudioVoiceHeard(int voice)
{
    return EM_ASM_DOUBLE(
        {
            const voice = Module.voices[$0];
            if (!voice.source)
                return 0;
            return Math.max(Module.heardContextTime() - voice.startedAt, 0);
        },
        voice);
}

// The layer stops and starts the voices itself.
void AudioDevicePause(bool) {}

bool AudioDeviceStopped()
{
    return EM_ASM_INT({ return Module.audioContext && Module.audioContext.state == "closed" ? 1 : 0; }) != 0;
}

void AudioDeviceClose()
{
    EM_ASM({
        for (const voice of Module.voices || [])
            if (voice.source)
                voice.source.stop();
        Module.voices = null;
    });
}

void AudioDeviceLock() {}

void AudioDeviceUnlock() {}

uint64_t AudioClockTicks()
{
    return static_cast<uint64_t>(emscripten_get_now() * 1000.0);
}

uint64_t AudioClockTicksPerSecond()
{
    return 1000000;
}

bool DecodeSoundFile(const char* path, std::vector<float>& samples)
{
    samples.clear();
    std::string name = path;
    // The page decoded the compressed music packed in place of each WAV.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0)
        name.replace(name.size() - 4, 4, ".ogg");
    const int frames = EM_ASM_INT(
        {
            const sound = (Module.decodedSounds || {})[UTF8ToString($0)];
            return sound ? sound.length : 0;
        },
        name.c_str());
    const int channels = EM_ASM_INT(
        {
            const sound = (Module.decodedSounds || {})[UTF8ToString($0)];
            return sound ? sound.numberOfChannels : 0;
        },
        name.c_str());
    if (frames <= 0 || channels <= 0 || channels > 8)
        return false;
    std::vector<float> interleaved(static_cast<size_t>(frames) * channels);
    EM_ASM(
        {
            const sound = Module.decodedSounds[UTF8ToString($0)];
            const at = $1 >> 2;
            const channels = sound.numberOfChannels;
            for (let c = 0; c < channels; ++c)
            {
                const data = sound.getChannelData(c);
                for (let i = 0; i < data.length; ++i)
                    Module.HEAPF32[at + i * channels + c] = data[i];
            }
        },
        name.c_str(), interleaved.data());
    MixDownToMono(interleaved.data(), static_cast<size_t>(frames), channels, samples);
    return !samples.empty();
}

} // namespace QuillonGL
