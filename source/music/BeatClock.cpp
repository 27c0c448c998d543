#include "music/BeatClock.h"

#include <cmath>

namespace QuillonGL
{

void BeatClock::Advance(float dt)
{
    elapsed += dt;
    beatTimer += dt;
    halfBeatTimer += dt;

    const float period = tempo / 60.0f;
    const float halfPeriod = period * 0.5f;

    // A step takes whole periods off its timer instead of restarting it, so the steps keep the phase
    // the music was written on at any frame rate. A frame spanning several periods still raises each
    // flag once: the periods it covered are dropped, not queued.
    if (halfBeatTimer >= halfPeriod)
    {
        halfBeatTimer = std::fmod(halfBeatTimer, halfPeriod);
        halfBeatFlag = true;
    }
    if (beatTimer >= period)
    {
        beatTimer = std::fmod(beatTimer, period);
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
