#include "music/BeatClock.h"

namespace QuillonGL
{

void BeatClock::Advance(float dt)
{
    elapsed += dt;
    beatTimer += dt;
    halfBeatTimer += dt;

    const float period = tempo / 60.0f;
    const float halfPeriod = period * 0.5f;

    // Timers restart from zero instead of keeping the overshoot, so a long frame never fires twice.
    if (halfBeatTimer >= halfPeriod)
    {
        halfBeatTimer = 0.0f;
        halfBeatFlag = true;
    }
    if (beatTimer >= period)
    {
        beatTimer = 0.0f;
        beatFlag = true;
        beatInBar += 1.0f;
        beatCount += 1.0f;
        if (beatInBar > 3.0f)
        {
            beatInBar = 0.0f;
            bar += 1.0f;
        }
    }
}

} // namespace QuillonGL
