// Browser audio back-end: the output is a Web Audio script processor on the page's AudioContext (made by the
// page at the viewer's click, since browsers start sound only after a gesture, at 44100 Hz), which asks the
// mixer for 4096 stereo frames at a time as the desktop's device does; the clock is the page's; sound files
// are decoded by the browser when the page loads (the packed data holds the music as FLAC, which decodes to
// exactly the samples of the WAV it was made from) and mixed to mono here, as on the desktop. Everything runs
// on the page's one thread, so the device needs no lock.
#include "platform/AudioDevice.h"

#include "platform/MonoMix.h"

#include <emscripten.h>

#include <string>

namespace QuillonGL
{

namespace
{

AudioDeviceFill deviceFill = nullptr;
constexpr int chunkFrames = 4096;
constexpr int deviceChannels = 2;
float chunk[chunkFrames * deviceChannels];

} // namespace

} // namespace QuillonGL

// Called by the page's audio processing: the next `frames` frames, interleaved, at the address returned.
extern "C" EMSCRIPTEN_KEEPALIVE float* EmberfallMix(int frames)
{
    using namespace QuillonGL;
    if (frames > chunkFrames)
        frames = chunkFrames;
    if (deviceFill != nullptr)
        deviceFill(chunk, frames, deviceChannels);
    return chunk;
}

namespace QuillonGL
{

bool AudioDeviceOpen(int rate, AudioDeviceFill fill, int& channels)
{
    if (deviceFill != nullptr || fill == nullptr)
        return false;
    deviceFill = fill;
    const int opened = EM_ASM_INT(
        {
            const context = Module.audioContext;
            if (!context || context.sampleRate != $0 || context.state == "closed")
                return 0;
            const node = context.createScriptProcessor($1, 0, 2);
            node.onaudioprocess = function(event)
            {
                const out = event.outputBuffer;
                const frames = out.length;
                const at = Module._EmberfallMix(frames) >> 2;
                const samples = Module.HEAPF32;
                const left = out.getChannelData(0);
                const right = out.getChannelData(1);
                for (let i = 0; i < frames; ++i)
                {
                    left[i] = samples[at + 2 * i];
                    right[i] = samples[at + 2 * i + 1];
                }
            };
            node.connect(context.destination);
            Module.audioNode = node;
            context.resume();
            return 1;
        },
        rate, chunkFrames);
    if (opened == 0)
    {
        deviceFill = nullptr;
        return false;
    }
    channels = deviceChannels;
    return true;
}

void AudioDevicePause(bool paused)
{
    EM_ASM(
        {
            if (!Module.audioNode)
                return;
            if ($0)
                Module.audioNode.disconnect();
            else
                Module.audioNode.connect(Module.audioContext.destination);
        },
        paused);
}

bool AudioDeviceStopped()
{
    return EM_ASM_INT({ return Module.audioContext && Module.audioContext.state == "closed" ? 1 : 0; }) != 0;
}

void AudioDeviceClose()
{
    EM_ASM({
        if (Module.audioNode)
            Module.audioNode.disconnect();
        Module.audioNode = null;
    });
    deviceFill = nullptr;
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
    // The page decoded the FLAC packed in place of each WAV.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0)
        name.replace(name.size() - 4, 4, ".flac");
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
