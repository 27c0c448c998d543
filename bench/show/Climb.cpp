// One Climb frame at the show's resolution, and one Update late in the scene when every branch has
// sprouted and grown, each reported against one full-screen blur pass measured in the same run. Run from
// the repository root (the scene reads data/).
#include "music/BeatClock.h"
#include "music/MusicStream.h"
#include "scenes/TheClimbScene.h"
#include "support/ShowContext.h"

#include <benchmark/benchmark.h>

#include <cstddef>

using namespace QuillonGL;
using namespace QuillonGL::Bench;

namespace
{

constexpr float frame = 1.0f / 60.0f;

// A scene played at 60 frames a second up to `until`, with the beat clock running from the show's start
// (132 s before) so the beats fall where they do in the show.
void PlayUntil(TheClimbScene& scene, BeatClock& beat, float until)
{
    while (beat.elapsed < 132.0f)
        beat.Advance(frame);
    while (scene.time < until)
    {
        beat.Advance(frame);
        scene.Update(frame);
    }
}

// Model draws in one pass: the branches and rings the scene does not skip.
size_t ModelDraws(const TheClimbScene& scene)
{
    const Frustum frustum = scene.ViewFrustum();
    size_t branches = 0;
    for (size_t i = 0; i < scene.branches.size(); ++i)
        branches += scene.IsBranchDrawn(i, frustum) ? 1 : 0;
    size_t rings = 0;
    for (const auto& ring : scene.rings)
        rings += scene.IsRingDrawn(ring, frustum) ? 1 : 0;
    return branches * scene.branchModel.meshes.size() + rings * scene.ringModel.meshes.size();
}

// Argument: the scene's time in seconds. Bins 2 and 6 carry some music so the glow and the dirt work.
void Climb(benchmark::State& state)
{
    if (!ShowContextReady(state))
        return;
    static MusicStream music;
    music.spectrum[2] = 0.05f;
    music.spectrum[6] = 0.02f;
    BeatClock beat;
    TheClimbScene scene;
    scene.Init(showWidth, showHeight, &music, &beat);
    PlayUntil(scene, beat, static_cast<float>(state.range(0)));
    const double seconds = TimeFrames(state, [&] { scene.Render(); });
    CountFill(state, [&] { scene.Render(); });
    // Each pass draws the tube and the branches and rings in view; then the backdrop, glow, flare,
    // 15 blur passes, depth of field, vignette, the final pass and the dirt.
    const size_t perPass = 1 + ModelDraws(scene);
    ReportFrame(state, seconds, static_cast<double>(2 * perPass + 3 + 15 + 4));
    state.counters["branches"] = static_cast<double>(scene.branches.size());
}
BENCHMARK(Climb)->Arg(5)->Arg(16)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// Update at 33 s: the tube rebuilt from 200 points and uploaded, every branch grown, the rings moved.
void ClimbUpdate(benchmark::State& state)
{
    if (!ShowContextReady(state))
        return;
    static MusicStream music;
    BeatClock beat;
    TheClimbScene scene;
    scene.Init(showWidth, showHeight, &music, &beat);
    PlayUntil(scene, beat, 33.0f);
    // Counted before the loop: the timer keeps sprouting while the benchmark repeats the frame.
    const double branches = static_cast<double>(scene.branches.size());
    const double seconds = TimeFrames(state, [&] { scene.Update(frame); });
    ReportFrame(state, seconds, 0.0);
    state.counters["branches"] = branches;
}
BENCHMARK(ClimbUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
