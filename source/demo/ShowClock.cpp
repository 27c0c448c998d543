/*
 * Moves show time to the music's audible time, or on by elapsed wall time without it, never
 * backwards.
 */
#include "demo/ShowClock.h"

#include <algorithm>

namespace QuillonGL
{

void ShowClock::Reset(double showTime, double wallTime)
{
    time = showTime;
    wall = wallTime;
}

double ShowClock::Next(double wallTime, double musicTime)
{
    const double next = musicTime >= 0.0 ? musicTime : time + std::max(wallTime - wall, 0.0);
    time = std::max(next, time);
    wall = wallTime;
    return time;
}

} // namespace QuillonGL
