#pragma once

#include "Dsp.h"

namespace QuillonGL::Music
{

// The show's piece, F minor, one beat every 0.7 s. The show's clock starts about 0.17 s into the
// file and its beat clock's half steps fall 0.07 s after whole multiples of 0.7 s, so beats are laid
// on that grid and bars start on every fourth beat from beat 3, which puts a downbeat exactly on the
// cut from the intro to the fall at 44 s of show time.
namespace Timing
{
constexpr double beat = 0.7;
constexpr double firstBeat = 0.07;
constexpr double showOffset = 0.17;  // music time = show time + showOffset
constexpr double length = 209.0;     // seconds in the file
constexpr double silentFrom = 205.0; // music time after which every sample is zero
} // namespace Timing

// Music time in seconds of beat `b` counted from the start of the file's grid.
inline double BeatTime(double b)
{
    return Timing::firstBeat + Timing::beat * b;
}
// Music time of `beat` (0..3, fractions allowed) within bar `bar`.
inline double BarTime(double bar, double beat = 0.0)
{
    return BeatTime(4.0 * bar + 3.0 + beat);
}

// Renders the whole mixed and mastered piece: integrated loudness about -14 LUFS, sample peaks at or
// below -1.2 dBFS, silent from Timing::silentFrom on.
Stereo RenderPiece();

} // namespace QuillonGL::Music
