#pragma once

// The piece's instruments. Each call renders one note (or one hit) and adds it into a bus; times are
// in seconds of the piece, pitches are MIDI note numbers, `level` is linear amplitude.
#include "Dsp.h"

#include <span>

namespace QuillonGL::Music
{

// Wide detuned-saw chord with a slowly opening low-pass; `highPass` removes the low end where the
// piece must stay clear of the bass band.
void Pad(Stereo& out, double start, double length, std::span<const int> pitches, float level,
         float brightness, float highPass = 0.0f);

// Saw plus sine fundamental through an enveloped low-pass; centred, so it survives a mono mix-down.
void Bass(Stereo& out, double start, double length, int pitch, float level, float cutoff, float envDepth,
          float release = 0.05f);

// Short plucked tone (two detuned pulse waves, decaying filter) for arpeggios and stabs.
void Pluck(Stereo& out, double start, double length, int pitch, float level, float pan, float cutoff,
           float decay);

// Two-saw lead with delayed vibrato.
void Lead(Stereo& out, double start, double length, int pitch, float level, float pan, float cutoff);

// Music-box tine: frequency-modulated sine with a bright, fast-fading attack.
void Bell(Stereo& out, double start, int pitch, float level, float pan, float decay);

// Sustained, unmodulated tone (filtered saw plus sine) that holds one pitch steadily.
void Drone(Stereo& out, double start, double length, int pitch, float level);

void Kick(Stereo& out, double start, float level);
void Snare(Stereo& out, double start, float level, float pan, uint32_t seed);
void Hat(Stereo& out, double start, float level, float pan, float decay, uint32_t seed);
void Crash(Stereo& out, double start, float level, uint32_t seed);

// Noise through a band-pass sweeping upward, growing to `level` at the end.
void Riser(Stereo& out, double start, double length, float level, uint32_t seed);

// The landing: a long sub boom, a kick, a burst of noise falling in pitch.
void Impact(Stereo& out, double start, float level, uint32_t seed);

} // namespace QuillonGL::Music
