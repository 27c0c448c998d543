#pragma once

// Whole-track effects and the master chain. They work offline on complete buffers.
#include "Dsp.h"

namespace QuillonGL::Music
{

// Adds a dense stereo reverb of `in` into `out` (feedback delay network after a diffuser).
void Reverb(const Stereo& in, Stereo& out, float seconds, float damping, float level);

// Adds a ping-pong echo of `in` into `out`: the first repeat on the left, the next on the right.
void PingPongDelay(const Stereo& in, Stereo& out, double delaySeconds, float feedback, float level);

// Multiplies `gains` by a dip after each time in `hits`: the pumping that makes room for the kick.
void AddDuck(std::vector<float>& gains, double time, float depth, float recovery);
void ApplyGains(Stereo& track, const std::vector<float>& gains);

// Gated integrated loudness in LUFS (K-weighted, 400 ms blocks, absolute and relative gates).
double IntegratedLoudness(const Stereo& track);

// Scales the track so its sample peak never exceeds `ceiling`, with look-ahead so the gain is already
// down when a peak arrives and a slow release so it does not pump audibly.
void Limit(Stereo& track, float ceiling);

// Scales what lies below `hz` by `belowDb` and what lies above it by `aboveDb`, blending smoothly
// across the corner (a second-order shelf either way).
void Shelf(Stereo& track, double hz, float belowDb, float aboveDb);

// Removes sub-sonic rumble and any offset.
void HighPass(Stereo& track, double hz);

} // namespace QuillonGL::Music
