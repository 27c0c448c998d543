// One Tube frame at the show's resolution, and the per-frame rebuild and upload of both tubes, each
// reported against one full-screen blur pass measured in the same run. Run from the repository root (the
// scene reads data/).
#include "music/BeatClock.h"
#include "music/MusicStream.h"
#include "scenes/TubeScene.h"
#include "support/ShowContext.h"

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

using namespace QuillonGL;
using namespace QuillonGL::Bench;

namespace
{

// A spectrum with some light in the tubes' bands, and a beat clock stepping as in the show, so pulses run.
struct Show
{
    MusicStream music;
    BeatClock beat;
    TubeScene scene;

    explicit Show(float until)
    {
        music.spectrum[14] = 0.05f;
        music.spectrum[16] = 0.05f;
        scene.Init(showWidth, showHeight, &music, &beat);
        while (scene.time < until)
        {
            beat.Advance(1.0f / 60.0f);
            scene.Update(1.0f / 60.0f);
        }
    }
};

// Arguments: the scene's time in seconds; 1 to keep the pollen, 0 to clear it (what the haze costs).
void Tube(benchmark::State& state)
{
    if (!ShowContextReady(state))
        return;
    Show show(static_cast<float>(state.range(0)));
    TubeScene& scene = show.scene;
    if (state.range(1) == 0)
        scene.particles.particles.clear();
    const double seconds = TimeFrames(state, [&] { scene.Render(); });
    CountFill(state, [&] { scene.Render(); });
    // Background, two tubes, one quad per living pollen particle, the title's meshes as points, bloom,
    // vignette, the final pass.
    size_t living = 0;
    for (const Particle& p : scene.particles.particles)
        living += p.life > 0.0f ? 1 : 0;
    const size_t draws = 1 + 2 + living + scene.titleModel.meshes.size() + 3;
    ReportFrame(state, seconds, static_cast<double>(draws));
    state.counters["pollen"] = static_cast<double>(living);
}
BENCHMARK(Tube)
    ->Args({3, 1})
    ->Args({10, 1})
    ->Args({20, 1})
    ->Args({10, 0})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What Update spends on the tubes each frame: both paths swept, both vertex lists rebuilt (8500 vertices
// each) and copied into their buffers, the pulse uniforms set. Reported against the same blur pass.
void TubeRebuildAndUpload(benchmark::State& state)
{
    if (!ShowContextReady(state))
        return;
    Show show(1.0f);
    TubeScene& scene = show.scene;
    const double seconds = TimeFrames(state,
                                      [&]
                                      {
                                          scene.time += 1.0f / 60.0f;
                                          scene.UpdateTubes(1.0f / 60.0f);
                                      });
    ReportFrame(state, seconds, 0.0);
    state.counters["msPerFrame"] = seconds * 1000.0;
}
BENCHMARK(TubeRebuildAndUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

// Update's CPU cost over five seconds of the scene from each argument's second.
void TubeUpdate(benchmark::State& state)
{
    TimeSceneUpdates<TubeScene>(state);
}
BENCHMARK(TubeUpdate)->Arg(5)->Arg(15)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
