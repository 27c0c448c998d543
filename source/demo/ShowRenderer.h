#pragma once

#include "demo/CaptureClock.h"

#include <string>

struct GLFWwindow;

namespace QuillonGL
{

class CapturedFrame;
class DemoOne;

// The show driven frame by frame: the real DemoOne in a hidden window of the capture size, on the audio
// layer's offline clock, so the spectrum is read at each frame's exact music time.
class ShowRenderer
{
public:
    explicit ShowRenderer(double fps) : clock(fps) {}
    ShowRenderer(const ShowRenderer&) = delete;
    ShowRenderer& operator=(const ShowRenderer&) = delete;
    ~ShowRenderer();

    // Opens the window and loads the show as the real run does (loading picture, swap, load). False
    // with `error` when no window or GL 4.3 core context can be had.
    bool Open(int width, int height, std::string& error);
    // Updates every frame after the last one updated up to show frame `frame` (never backwards), so
    // state that scenes integrate over frame deltas is what a real run at this rate reaches. Nothing
    // is drawn.
    void AdvanceTo(long long frame);
    // Draws the frame last advanced to and reads it from the back buffer, then swaps as the real run
    // does (the back buffer is undefined after the swap).
    void Render(CapturedFrame& frame);
    void Close();

    CaptureClock clock;
    // The show frame last updated; -1 before the first.
    long long frame = -1;
    // The show being driven, from Open to Close.
    DemoOne* demo = nullptr;

private:
    long long runFrame = -1;
    GLFWwindow* window = nullptr;
    bool glfwStarted = false;
};

} // namespace QuillonGL
