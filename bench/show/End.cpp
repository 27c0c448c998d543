// One End frame at the show's resolution, reported against one full-screen blur pass measured in the same
// run, so the frame's cost reads as a number of full-screen passes. Run from the repository root (the
// scene reads data/).
#include "music/MusicStream.h"
#include "scenes/TheEndScene.h"
#include "support/ShowContext.h"

#include <benchmark/benchmark.h>

using namespace QuillonGL;
using namespace QuillonGL::Bench;

namespace
{

size_t LivingPollen(const TheEndScene& scene)
{
    size_t living = 0;
    for (const Particle& p : scene.pollen.particles)
        living += p.life > 0.0f ? 1 : 0;
    return living;
}

// Argument: the scene's time in seconds (12: the cluster in full view with both logos; 20: faded, logos only
// on top of the same work).
void End(benchmark::State& state)
{
    if (!ShowContextReady(state))
        return;
    static MusicStream music;
    TheEndScene scene;
    scene.Init(showWidth, showHeight, &music, nullptr);
    while (scene.time < static_cast<float>(state.range(0)))
        scene.Update(1.0f / 60.0f);
    const double seconds = TimeFrames(state, [&] { scene.Render(); });
    CountFill(state, [&] { scene.Render(); });
    // Per pass and cluster 22 cogs and 6 flowers, plus one draw per living grain of pollen; the colour pass
    // adds the backdrop; then 10 blur passes, depth of field, the final pass and the two logos.
    size_t flowers = 0;
    for (const TheEndScene::Gear& gear : TheEndScene::gears)
        flowers += gear.flower ? 1 : 0;
    const size_t cluster =
        TheEndScene::gearCount * scene.cogModel.meshes.size() + flowers * scene.flowerModel.meshes.size();
    const size_t pass = scene.clusters.size() * cluster + LivingPollen(scene);
    const size_t draws = 2 * pass + 1 + 10 + 1 + 1 + 2;
    ReportFrame(state, seconds, static_cast<double>(draws));
}
BENCHMARK(End)->Arg(12)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Update's CPU cost over five seconds of the scene from each argument's second.
void EndUpdate(benchmark::State& state)
{
    TimeSceneUpdates<TheEndScene>(state);
}
BENCHMARK(EndUpdate)->Arg(12)->Arg(18)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
