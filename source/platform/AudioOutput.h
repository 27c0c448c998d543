#pragma once

#include <cstdint>

// The show's audio layer: one output device, samples decoded from WAV files into 44100 Hz mono, one
// channel per sample, and the spectrum of what a channel is playing now.
//
// Every call is made from the main thread. Failures are silent: a call that cannot do its work returns
// false (or a zero handle) and changes nothing, so a machine without sound, or a missing or broken music
// file, gives a silent show whose spectrum stays as it was (zero from the start). Nothing is printed.
//
// Typical use, as the show does it:
//     AudioInit(-1, 44100, 0);
//     uint32_t sample = AudioSampleLoad(L"data\\music.wav", 1, AudioSampleMono | AudioWideName);
//     uint32_t channel = AudioSampleGetChannel(sample, false);
//     AudioChannelPlay(channel, false);
//     every frame: AudioChannelGetData(channel, spectrum, AudioDataFFT1024);  // 512 floats
//     at the end:  AudioStop(); AudioFree();
//
// Offline clock (for rendering the show frame by frame, faster or slower than real time):
//     AudioUseOfflineClock(true);     // before AudioInit; stays chosen until changed
//     ... the same calls as above; AudioInit opens no device and succeeds ...
//     per frame: AudioSetOfflineTime(t); the offline time stands for the device's clock (0 at AudioInit),
//     so a channel started at offline time p and never moved makes audible t - p seconds of its sample,
//     and AudioChannelGetData reads the spectrum there.
// In that mode nothing is ever heard and no audio thread runs.

namespace QuillonGL
{

// AudioSampleLoad flags. The layer keeps every sample as mono, so AudioSampleMono only says so;
// AudioWideName says the name is a wide-character string (the only kind this layer takes).
constexpr uint32_t AudioSampleMono = 0x2u;
constexpr uint32_t AudioWideName = 0x80000000u;
// AudioChannelGetData request: 512 magnitudes of a Hann-windowed 1024-sample FFT.
constexpr uint32_t AudioDataFFT1024 = 0x80000002u;

// While held (true), the layer runs on the offline clock as in offline mode although a device is open: the
// device plays silence, no channel moves on it, and positions and the spectrum follow AudioSetOfflineTime.
// This is how a live show steps its frames to a seek's target with the spectrum each frame would have
// read. Let go (false), channels play on the device from wherever they were last put.
void AudioHoldOnOfflineClock(bool hold);
// Chooses the offline clock (true) or the output device (false) for the next AudioInit. Ignored, and
// false returned, while the layer is initialised.
bool AudioUseOfflineClock(bool offline);
// The offline clock's time in seconds; negative times count as 0. Only read in offline mode.
void AudioSetOfflineTime(double seconds);
// The offline clock's time, as last set.
double AudioOfflineTime();
// Whether the offline clock stands for a working output device (false until set, and again after AudioFree):
// while true, AudioChannelDevicePosition follows the offline time as it would a device's, so a test can
// run a fake device slow, stall it (hold the time) or lose it (set false). Captures leave it false.
void AudioSetOfflineDevice(bool working);

// Starts the output. `device` must be -1 (the default output); `frequency` is the output rate
// (44100 for the show; SDL converts if the hardware differs). `flags` is unused and should be 0.
// False when the layer is already initialised, the device is not -1 or no output could be opened.
bool AudioInit(int device, uint32_t frequency, uint32_t flags);

// Loads a WAV file as a sample. The name is a wide-character string in which back-slashes are folder
// separators ("data\\music.wav" opens data/music.wav relative to the working directory). The file is
// decoded and mixed down to 44100 Hz mono (see DecodeWavMono). `maxPlaybacks` must be at least 1; a
// sample has one channel. Returns the sample handle, or 0 when the layer is not initialised or the
// file is missing, truncated or corrupt.
uint32_t AudioSampleLoad(const wchar_t* path, uint32_t maxPlaybacks, uint32_t flags);

// The sample's channel handle (0 for an unknown sample). `onlyNew` true fails when the channel was
// already handed out.
uint32_t AudioSampleGetChannel(uint32_t sample, bool onlyNew);

// Starts the channel. A playing channel keeps playing unless `restart`, which goes back to the start;
// a channel that reached its end starts again from the beginning.
bool AudioChannelPlay(uint32_t channel, bool restart);

// With AudioDataFFT1024, writes 512 magnitudes of the 1024 samples centred on what the channel makes
// audible now (ComputeSpectrum1024: a full-scale sine reads about 1.0 in its bin; bin i is around
// i * 44100 / 1024 Hz). Past the sample's end the spectrum reads zero. Returns false, writing nothing,
// for an unknown channel, one never played or stopped, or any other request.
bool AudioChannelGetData(uint32_t channel, float* buffer, uint32_t request);

// Moves a playing channel so that it makes audible `seconds` from the start of its sample now, and
// plays on from there (on the offline clock: from the current offline time). Times past the end end
// the sample. False, changing nothing, for an unknown channel or one not playing.
bool AudioChannelSetPosition(uint32_t channel, double seconds);

// Pauses (true) or resumes (false) a playing channel. A paused channel stays audible-silent where it was:
// its position and spectrum hold on both clocks and AudioChannelSetPosition moves it without resuming;
// resumed, it plays on from there. AudioChannelPlay resumes too. False for an unknown channel or one not
// playing.
bool AudioChannelPause(uint32_t channel, bool paused);

// The channel's audible position in seconds from the start of its sample, or -1 for an unknown channel.
double AudioChannelPosition(uint32_t channel);

// The channel's audible position while a working output device is playing it, the clock a show can
// follow; -1 when nothing of it is being heard: an unknown channel, one stopped, paused or past its end,
// no device (the offline clock, unless it stands for one), a device that was lost, or the layer held on
// the offline clock.
double AudioChannelDevicePosition(uint32_t channel);

// True while the opened output device is not working (its sound server gone, the device unplugged). The
// desktop's back-end tries the default output again meanwhile, at most once a second and away from the
// caller's thread, noticed on these calls; when one opens this turns false again and each channel plays on
// from where the wall clock has carried it since the loss (the caller may put it elsewhere).
bool AudioDeviceLost();

// Stops every channel and the output.
bool AudioStop();

// Releases the device, every sample and channel. The layer can be initialised again afterwards.
bool AudioFree();

} // namespace QuillonGL
