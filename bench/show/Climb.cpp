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

size_t VisibleBranches(const TheClimbScene& scene)
{
    size_t visible = 0;
    for (const auto& branch : scene.branches)
        visible += scene.IsBranchVisible(branch) ? 1 : 0;
    return visible;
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
    // Each pass draws the tube, the visible branches and the forty rings; then the backdrop, glow, flare,
    // 15 blur passes, depth of field, vignette, the final pass and the dirt.
    const size_t perPass = 1 + VisibleBranches(scene) * scene.branchModel.meshes.size() +
                           scene.rings.size() * scene.ringModel.meshes.size();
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
