#pragma once

#include "music/MusicStream.h"

namespace QuillonGL
{

// The time mapping of an offline run at a fixed frame rate, reproducing a real run at that rate.
//
// The real run starts the music at the end of loading, then spends ten warm-up frames holding the
// frame clock at zero (DemoOne resets the GLFW clock in each); the show's time starts at the last of
// those resets, at the start of the tenth frame, where DemoOne also puts the music at its fixed lead.
// So "run frame" r (0-based count of Update calls) happens r / fps after loading, show frame k (the
// picture at show time k / fps) is run frame k + 9, and it is heard with the music at k / fps plus the
// lead, at every frame rate.
class CaptureClock
{
public:
    explicit CaptureClock(double fps) : fps(fps) {}

    static constexpr int warmupFrames = 10;

    // Show frame k shows show time k / fps.
    double ShowTime(long long frame) const { return double(frame) / fps; }
    // The frame on screen at show time t: the nearest one.
    long long FrameAt(double showTime) const;
    // The music's position while the picture of show time t is made.
    double MusicTime(double showTime) const { return showTime + MusicStream::showLead; }

    long long RunFrame(long long showFrame) const { return showFrame + warmupFrames - 1; }
    // The time the real run hands to DemoOne::Update in run frame r: the first frame's clock still
    // counts from start-up (taken as 0 here: loading takes no time offline), the other warm-up frames
    // read one frame period since the previous reset, and after them the show's time runs on.
    double UpdateTime(long long runFrame) const;
    // The audio layer's offline clock during run frame r: the time since loading ended.
    double DeviceTime(long long runFrame) const { return double(runFrame) / fps; }

    double fps;
};

} // namespace QuillonGL
