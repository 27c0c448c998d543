/*
 * Converts show times to frame numbers by rounding to the nearest frame, and run frames to the
 * time each Update call receives.
 */
#include "demo/CaptureClock.h"

#include <algorithm>
#include <cmath>

namespace QuillonGL
{

long long CaptureClock::FrameAt(double showTime) const
{
    return std::llround(showTime * fps);
}

double CaptureClock::UpdateTime(long long runFrame) const
{
    if (runFrame <= 0)
        return 0.0;
    // At 60 fps, run frames 1 to 10 all get 1/60 s, and run frame 11 gets 2/60 s.
    return ShowTime(std::max(1LL, runFrame - (warmupFrames - 1)));
}

} // namespace QuillonGL
