#pragma once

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

} // namespace QuillonGL::Bench
