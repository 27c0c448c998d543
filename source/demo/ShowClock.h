#pragma once

namespace QuillonGL
{

// The show's time for each live frame. While the music is heard from a device the show takes its time from
// it, so a device fed late delays the pictures with the sound instead of leaving them behind; without it
// (no device, no music, the music over, the device lost) the wall clock carries the show on from where it
// stands. Either way the time never goes backwards.
class ShowClock
{
public:
    // Puts the clock at show time `showTime` at the wall clock reading `wallTime`.
    void Reset(double showTime, double wallTime);

    // The show time of a frame that begins at wall clock reading `wallTime`. `musicTime` is the show time
    // the music makes audible now (its position less the lead), or negative when nothing is heard.
    double Next(double wallTime, double musicTime);

    double time = 0.0;
    double wall = 0.0;
};

} // namespace QuillonGL
