#pragma once

#include <vector>

namespace QuillonGL::Music
{

// The times, in seconds of show time, at which the show's own BeatClock raises its step and half-step
// flags, up to `until`. The score is laid on these, so its beats are the ones the scenes react to.
struct BeatGrid
{
    std::vector<double> steps, halfSteps;
};

BeatGrid ClockGrid(double until);

} // namespace QuillonGL::Music
