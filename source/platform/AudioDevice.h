#pragma once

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

// A steady clock in ticks, and its ticks per second: when the device asked, and how long ago that was.
uint64_t AudioClockTicks();
uint64_t AudioClockTicksPerSecond();

// The sound of the file at `path` (forward slashes, relative to the working directory) as mono floats at
// `decodedWavRate` (see WavDecoder.h), false and empty when it is missing or cannot be decoded.
bool DecodeSoundFile(const char* path, std::vector<float>& samples);

} // namespace QuillonGL
