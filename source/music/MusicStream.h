#pragma once

#include <cstdint>

namespace QuillonGL
{

// The playing music as the scenes see it: its channel and the spectrum of what is audible now,
// refreshed once per frame by DemoOne. Bin i covers frequencies around i * 44100 / 1024 Hz.
class MusicStream
{
public:
    // How far the music is ahead of the show's clock, in seconds: DemoOne sets the music there when the
    // clock starts, and the score is written for it. It is the lead a steady 60 Hz start used to give.
    static constexpr double showLead = 0.15;

    uint32_t channel = 0;
    float spectrum[512] = {};
};

} // namespace QuillonGL
