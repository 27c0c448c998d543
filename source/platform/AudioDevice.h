#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What the audio layer (AudioOutput) needs from the machine it runs on: one output device that asks for
// interleaved float frames on its own schedule, a clock to tell how long ago it asked, and the decoded
// sound of a file. The desktop build plays through SDL and decodes WAV files; the browser build plays
// through Web Audio and takes the sound its page decoded.

namespace QuillonGL
{

// Fills `frames` interleaved frames of `channels` floats at `out`; called by the device, perhaps on its own
// thread, so it must not block.
using AudioDeviceFill = void (*)(float* out, int frames, int channels);

// Opens the default output at `rate` Hz, stereo floats, and starts it calling `fill`. On success `channels`
// is the device's channel count. False, with nothing left open, when there is no output.
bool AudioDeviceOpen(int rate, AudioDeviceFill fill, int& channels);
// Stops the calls (true) or lets them run again (false).
void AudioDevicePause(bool paused);
// True while the open device is not working (its sound server gone, the device unplugged). A back-end may
// try the default output again meanwhile (the desktop's does, at most once a second); this reads false
// again once one plays, calling `fill` as before.
bool AudioDeviceStopped();
void AudioDeviceClose();
// Keeps `fill` from running in between, while the caller changes what it reads.
void AudioDeviceLock();
void AudioDeviceUnlock();

// A device may play a whole decoded sample itself, from an offset, on its own thread (the browser's buffer
// sources): it then never calls `fill`, and the layer tells it where each sample plays and asks it how long
// the sample has been heard. True when the open device plays samples so.
bool AudioDevicePlaysSamples();
// Hands such a device a sample's mono frames at `rate` Hz; its voice number, or -1 when it cannot take them.
int AudioVoiceCreate(const float* samples, size_t frames, int rate);
// Plays the voice from frame `from` now, in place of whatever it played; AudioVoiceStop silences it.
void AudioVoicePlay(int voice, int64_t from);
void AudioVoiceStop(int voice);
// Seconds of the voice heard since its last AudioVoicePlay, on the device's clock (what reaches the listener,
// not what was queued); 0 for a stopped voice.
double AudioVoiceHeard(int voice);

// A steady clock in ticks, and its ticks per second: when the device asked, and how long ago that was.
uint64_t AudioClockTicks();
uint64_t AudioClockTicksPerSecond();

// The sound of the file at `path` (forward slashes, relative to the working directory) as mono floats at
// `decodedWavRate` (see WavDecoder.h), false and empty when it is missing or cannot be decoded.
bool DecodeSoundFile(const char* path, std::vector<float>& samples);

} // namespace QuillonGL
