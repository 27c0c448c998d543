#pragma once

#include <cstdint>

namespace QuillonGL
{

// The numbers the desktop's C library hands out from rand() when never seeded: an additive feedback
// generator over 31 words, started from seed 1. The browser's C library draws other numbers, and every
// random choice of the show (particles, sparks, pollen) comes from rand(), so the browser build takes its
// rand() from here and the two builds draw the same show.
class PortableRandom
{
public:
    PortableRandom();
    // The next number, 0 to 2^31 - 1.
    int Next();

private:
    static constexpr int words = 31;
    // Words apart of the two taps.
    static constexpr int separation = 3;
    uint32_t table[words];
    uint8_t front = separation;
    uint8_t rear = 0;
};

} // namespace QuillonGL
