#include "BeatGrid.h"

#include "music/BeatClock.h"

#include <algorithm>

namespace QuillonGL::Music
{

BeatGrid ClockGrid(double until)
{
    BeatGrid grid;
    BeatClock clock;
    double now = 0.0;
    for (;;)
    {
        // Each advance ends where the nearer flag is due, so every flag is caught at its own time rather
        // than at the end of some frame. Float rounding may leave a timer a hair short; the next, tiny
        // advance then raises it.
        const float period = clock.tempo / 60.0f;
        const float dt = std::min(period - clock.beatTimer, 0.5f * period - clock.halfBeatTimer);
        if (now + dt > until)
            return grid;
        clock.Advance(dt);
        now += dt;
        if (clock.halfBeatFlag)
            grid.halfSteps.push_back(now);
        if (clock.beatFlag)
            grid.steps.push_back(now);
        clock.halfBeatFlag = clock.beatFlag = false;
    }
}

} // namespace QuillonGL::Music
