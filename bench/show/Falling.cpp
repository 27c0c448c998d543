// One Falling frame at the show's resolution, reported against one full-screen blur pass measured in the
// same run, and the share of the frame the environment capture takes (the cube map drawn on its own).
// Run from the repository root (the scene reads data/).
#include "music/BeatClock.h"
#include "music/MusicStream.h"
#include "scenes/FallingScene.h"
#include "support/ShowContext.h"

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

using namespace QuillonGL;
using namespace QuillonGL::Bench;

namespace
{

size_t Meshes(const Model& model)
{
    return model.meshes.size();
}

struct Rig
{
    MusicStream music;
    BeatClock beat;
    FallingScene scene;
};

// The scene run to `seconds` at 60 frames a second with a steady bass and the beat clock ticking.
Rig& SceneAt(float seconds)
{
    static Rig rig;
    static bool ready = false;
    if (!ready)
    {
        for (int bin = 1; bin <= 5; ++bin)
            rig.music.spectrum[bin] = 0.03f;
        rig.scene.Init(showWidth, showHeight, &rig.music, &rig.beat);
        ready = true;
    }
    while (rig.scene.time < seconds)
    {
        rig.beat.Advance(1.0f / 60.0f);
        rig.scene.Update(1.0f / 60.0f);
    }
    return rig;
}

// Draws in one capture face: every ring and its glow, and the tunnel.
double CaptureFaceDraws(const FallingScene& scene)
{
    return static_cast<double>(scene.rings.size() * (Meshes(scene.ringModel) + Meshes(scene.ringGlowModel)) +
                               Meshes(scene.tunnelModel));
}

// Argument: the scene's time in seconds.
void Falling(benchmark::State& state)
{
    if (!ShowContextReady(state))
        return;
    FallingScene& scene = SceneAt(static_cast<float>(state.range(0))).scene;
    const double seconds = TimeFrames(state, [&] { scene.Render(); });
    CountFill(state, [&] { scene.Render(); });
    // One capture face (the other five are copied); the depth pre-pass and the lit pass each draw the
    // sphere and a face's worth;
    // background, six beams, the living particles, bloom, vignette and the final pass.
    size_t living = 0;
    for (const Particle& p : scene.particles.particles)
        living += p.life > 0.0f ? 1 : 0;
    const double geometry = Meshes(scene.sphereModel) + CaptureFaceDraws(scene);
    const double draws = CaptureFaceDraws(scene) + 2.0 * geometry + 1 + 6 + static_cast<double>(living) + 3;
    ReportFrame(state, seconds, draws);
}
BENCHMARK(Falling)->Arg(5)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// The environment capture alone, as the frame does it: one face of 1024 x 1024 with every ring, glow and the
// tunnel, copied into the other five. Its passEquivalents over the whole frame's give the capture's share.
void FallingEnvironmentCapture(benchmark::State& state)
{
    if (!ShowContextReady(state))
        return;
    FallingScene& scene = SceneAt(static_cast<float>(state.range(0))).scene;
    const double seconds = TimeFrames(state, [&] { scene.CaptureEnvironment(); });
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, showWidth, showHeight);
    ReportFrame(state, seconds, CaptureFaceDraws(scene));
}
BENCHMARK(FallingEnvironmentCapture)->Arg(5)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// Update's CPU cost over five seconds of the scene from each argument's second.
void FallingUpdate(benchmark::State& state)
{
    TimeSceneUpdates<FallingScene>(state);
}
BENCHMARK(FallingUpdate)->Arg(5)->Arg(30)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
