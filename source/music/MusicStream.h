#pragma once

#include <cstdint>

namespace QuillonGL
{

// The playing music as the scenes see it: its channel and the spectrum of what is audible now,
// refreshed once per frame by DemoOne. Bin i covers frequencies around i * 44100 / 1024 Hz.
class MusicStream
{
public:
    uint32_t channel = 0;
    float spectrum[512] = {};
};

} // namespace QuillonGL
