#pragma once

#include "music/BeatClock.h"
#include "music/MusicStream.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace QuillonGL::Bench
{

// The show's window size: scenes are measured at the size they are watched at.
constexpr int showWidth = 1920;
constexpr int showHeight = 1080;

// Makes a hidden 1920x1080 window with 4 samples current (once per process), binds framebuffer 0 at the
// full viewport, and returns true; without a GL 4.3 core context it marks the benchmark skipped.
bool ShowContextReady(benchmark::State& state);

// Seconds one full-screen blur pass takes at the show's size, measured once per process (median of
// several passes, each ended with glFinish): the yardstick frames are reported against.
double BlurPassSeconds();

// Runs the benchmark's loop, each iteration `frame` followed by glFinish so the time is the rasteriser's
// work, and returns the mean wall seconds per iteration.
double TimeFrames(benchmark::State& state, const std::function<void()>& frame);

// Sets the "passEquivalents" counter (mean seconds per iteration / one blur pass) and "drawCalls".
void ReportFrame(benchmark::State& state, double secondsPerFrame, double drawCalls);

// Draws `frame` once more with the GL counting the pixels written, and reports them as pictures of the
// show's size: "fill" for the frame without the reflection cube, "reflection" for the cube apart, and
// "fill.<pass>" for each pass that wrote (scene, particles, blur, bloom, ...).
void CountFill(benchmark::State& state, const std::function<void()>& frame);

// Update's CPU cost: a scene made at the show's size, played at 60 frames a second to the argument's second
// with a steady bass and the beat clock ticking, then one 60 Hz Update per iteration. The figure is the
// benchmark's CPU time; give a fixed iteration count so every run covers the same stretch of the scene.
template <class SceneType> void TimeSceneUpdates(benchmark::State& state)
{
    if (!ShowContextReady(state))
        return;
    constexpr float frame = 1.0f / 60.0f;
    static MusicStream music;
    for (int bin = 1; bin <= 5; ++bin)
        music.spectrum[bin] = 0.03f;
    BeatClock beat;
    SceneType scene;
    scene.Init(showWidth, showHeight, &music, &beat);
    while (scene.time < static_cast<float>(state.range(0)))
    {
        beat.Advance(frame);
        scene.Update(frame);
    }
    for (auto _ : state)
    {
        beat.Advance(frame);
        scene.Update(frame);
    }
}

} // namespace QuillonGL::Bench
