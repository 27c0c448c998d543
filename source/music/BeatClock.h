#pragma once

namespace QuillonGL
{

// A fixed-tempo step clock driven by frame deltas. Each step and half step raises a one-shot flag that the
// scene reacting to it clears. Steps fall on a fixed grid of accumulated time (the first at 10.4 s, then
// every 1.4 s; half steps from 9.7 s every 0.7 s), one frame late at most, whatever the frame rate: the
// music is written on that grid.
class BeatClock
{
public:
    // Adds dt seconds; raises each flag at most once per call, even when dt spans several periods.
    void Advance(float dt);

    // The negative start holds the first half step back to 9.7 s and the first step to 10.4 s.
    float beatTimer = -9.0f;
    float halfBeatTimer = -9.0f;
    float elapsed = 0.0f;
    // The step period is tempo / 60 seconds (1.4 s), as the music was written against.
    float tempo = 84.0f;
    float beatInBar = 0.0f;
    float bar = 0.0f;
    float beatCount = 0.0f;
    bool beatFlag = false;
    bool halfBeatFlag = false;
};

} // namespace QuillonGL
