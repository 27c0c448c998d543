// One Opening frame at the show's resolution, reported against one full-screen blur pass measured in the
// same run, so the frame's cost reads as a number of full-screen passes. Run from the repository root
// (the scene reads data/).
#include "music/BeatClock.h"
#include "music/MusicStream.h"
#include "scenes/OpeningScene.h"
#include "support/ShowContext.h"

#include <benchmark/benchmark.h>

using namespace QuillonGL;
using namespace QuillonGL::Bench;

namespace
{

// Argument: the scene's time in tenths of a second (28: just after the impact; 80: the floor lit and the
// particles rising; 200: the tube grown and the camera following it).
void Opening(benchmark::State& state)
{
    if (!ShowContextReady(state))
        return;
    static MusicStream music;
    static BeatClock beat;
    OpeningScene scene;
    scene.Init(showWidth, showHeight, &music, &beat);
    const float until = static_cast<float>(state.range(0)) / 10.0f;
    while (scene.time < until)
        scene.Update(1.0f / 60.0f);
    const double seconds = TimeFrames(state, [&] { scene.Render(); });
    CountFill(state, [&] { scene.Render(); });

    // Both passes draw the floor, the sphere (or the shell and five fragments), the head and forty rings;
    // the colour pass adds the backdrop, the tube, one draw per living particle, bloom, vignette and the
    // final pass.
    size_t sphere = scene.sphereModel.meshes.size();
    if (scene.landed)
    {
        sphere = scene.shellModel.meshes.size();
        for (const Model& shard : scene.shardModels)
            sphere += shard.meshes.size();
    }
    const size_t geometry =
        1 + sphere + scene.sphereModel.meshes.size() + scene.rings.size() * scene.ringModel.meshes.size();
    size_t living = 0;
    for (const Particle& p : scene.particles.particles)
        living += p.life > 0.0f ? 1 : 0;
    const size_t draws = 2 * geometry + 1 + 1 + living + 3;
    state.counters["particles"] = static_cast<double>(living);
    ReportFrame(state, seconds, static_cast<double>(draws));
}
BENCHMARK(Opening)->Arg(28)->Arg(80)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// Update's CPU cost over five seconds of the scene from each argument's second.
void OpeningUpdate(benchmark::State& state)
{
    TimeSceneUpdates<OpeningScene>(state);
}
BENCHMARK(OpeningUpdate)->Arg(3)->Arg(20)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
