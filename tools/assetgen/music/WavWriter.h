#pragma once

#include "Dsp.h"

namespace QuillonGL::Music
{

// Writes `track` as a 44.1 kHz, 16-bit PCM stereo WAV file. Samples are rounded to the nearest step and
// clamped to full scale. Returns false (after printing why) when the file cannot be written.
bool WriteWav16(const char* path, const Stereo& track);

} // namespace QuillonGL::Music
