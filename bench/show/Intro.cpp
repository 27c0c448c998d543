// One Intro frame at the show's resolution, reported against one full-screen blur pass measured in the
// same run, so the frame's cost reads as a number of full-screen passes. Run from the repository root
// (the scene reads data/).
#include "music/MusicStream.h"
#include "scenes/IntroScene.h"
#include "support/ShowContext.h"

#include <benchmark/benchmark.h>

using namespace QuillonGL;
using namespace QuillonGL::Bench;

namespace
{

size_t Meshes(const Model& model)
{
    return model.meshes.size();
}

// Argument: the scene's time in seconds. The spectrum is a steady bass so every bass-driven part runs.
void Intro(benchmark::State& state)
{
    if (!ShowContextReady(state))
        return;
    static MusicStream music;
    for (int bin = 1; bin <= 5; ++bin)
        music.spectrum[bin] = 0.03f;
    IntroScene scene;
    scene.Init(showWidth, showHeight, &music, nullptr);
    while (scene.time < static_cast<float>(state.range(0)))
        scene.Update(1.0f / 60.0f);
    const double seconds = TimeFrames(state, [&] { scene.Render(); });
    CountFill(state, [&] { scene.Render(); });
    // Background, sphere, the group (while the title shows), ring, logo and greeting, 10 bars and their
    // mirrors, title points and circle (while the title shows), bloom, vignette, the final pass.
    const size_t group = Meshes(scene.ringModel) + Meshes(scene.logoModel) + Meshes(scene.helloModel);
    const size_t draws = 1 + Meshes(scene.sphereModel) + (scene.showTitle ? group : 0) + group + 20 +
                         (scene.showTitle ? Meshes(scene.titleModel) + 1 : 0) + 3;
    ReportFrame(state, seconds, static_cast<double>(draws));
}
BENCHMARK(Intro)->Arg(3)->Arg(20)->Arg(33)->Arg(43)->Unit(benchmark::kMillisecond)->UseRealTime();

// Update's CPU cost over five seconds of the scene from each argument's second.
void IntroUpdate(benchmark::State& state)
{
    TimeSceneUpdates<IntroScene>(state);
}
BENCHMARK(IntroUpdate)->Arg(10)->Arg(38)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
