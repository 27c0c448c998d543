#pragma once

#include "Dsp.h"

namespace QuillonGL::Music
{

// The show's piece, F minor, one beat every 0.7 s. Its beats are the beat clock's half steps and every
// other beat one of its steps; bars start on every fourth beat from beat 3, which puts a downbeat (a
// step) exactly on the cut from the intro to the fall at 44 s of show time. The music leads the show's
// clock by MusicStream::showLead, so a beat at show time t is written at music time t + that lead.
namespace Timing
{
constexpr double beat = 0.7;         // the clock's half period, as a length for notes
constexpr int firstClockBeat = 14;   // the clock's first half step (9.7 s) is beat 14
constexpr double length = 209.0;     // seconds in the file
constexpr double silentFrom = 205.0; // music time after which every sample is zero
// The fall ends on a two-beat break, so bars from this one on start a step later: each section after it
// begins on the first step after its cut (87.4, 132.2, 165.8 and 182.6 s of show time).
constexpr int breakBar = 30;
} // namespace Timing

// Music time in seconds of beat `b`, fractions allowed, taken from the clock's half steps (and their
// spacing continued before the first one).
double BeatTime(double b);
// Music time of `beat` (0..3, fractions allowed) within bar `bar`.
inline double BarTime(double bar, double beat = 0.0)
{
    return BeatTime(4.0 * bar + 3.0 + beat + (bar >= Timing::breakBar ? 2.0 : 0.0));
}

// Renders the whole mixed and mastered piece: integrated loudness about -14 LUFS, sample peaks at or
// below -1.2 dBFS, silent from Timing::silentFrom on.
Stereo RenderPiece();

} // namespace QuillonGL::Music
