// One Ballerina frame at the show's resolution, reported against one full-screen blur pass measured in the
// same run, and the six faces of its reflection cube on their own, with the share of the frame they take.
// Run from the repository root (the scene reads data/).
#include "music/MusicStream.h"
#include "scenes/BallerinaScene.h"
#include "support/ShowContext.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

using namespace QuillonGL;
using namespace QuillonGL::Bench;

namespace
{

// Mean seconds of a whole frame, kept for the cube's share (the frame benchmark runs first).
double frameSeconds = 0.0;

BallerinaScene& SceneAt(float time)
{
    static MusicStream music;
    static BallerinaScene* scene = nullptr;
    if (scene == nullptr)
    {
        scene = new BallerinaScene();
        scene->Init(showWidth, showHeight, &music, nullptr);
    }
    while (scene->time < time)
        scene->Update(1.0f / 60.0f);
    return *scene;
}

size_t Meshes(const Model& model)
{
    return model.meshes.size();
}

// Argument: the scene's time in seconds (8: credits up, every animation settled).
void Ballerina(benchmark::State& state)
{
    if (!ShowContextReady(state))
        return;
    BallerinaScene& scene = SceneAt(static_cast<float>(state.range(0)));
    frameSeconds = TimeFrames(state, [&] { scene.Render(); });
    CountFill(state, [&] { scene.Render(); });
    // Per cube face the cherry dancer and the backdrop; the glass dancer in the depth, back-face, front-face
    // and colour passes; the cherry dancer and backdrop in the colour pass; 10 blur passes, depth of field,
    // composite, credits.
    const size_t faces = 6 * (Meshes(scene.cherryBallerina) + 1);
    const size_t draws =
        faces + 4 * Meshes(scene.ballerina) + Meshes(scene.cherryBallerina) + 1 + 10 + 1 + 1 + 1;
    ReportFrame(state, frameSeconds, static_cast<double>(draws));
}
BENCHMARK(Ballerina)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BallerinaReflectionCube(benchmark::State& state)
{
    if (!ShowContextReady(state))
        return;
    BallerinaScene& scene = SceneAt(static_cast<float>(state.range(0)));
    const double seconds = TimeFrames(state, [&] { scene.RenderReflections(); });
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, showWidth, showHeight);
    ReportFrame(state, seconds, static_cast<double>(6 * (Meshes(scene.cherryBallerina) + 1)));
    if (frameSeconds > 0.0)
        state.counters["shareOfFrame"] = seconds / frameSeconds;
}
BENCHMARK(BallerinaReflectionCube)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Update's CPU cost over five seconds of the scene from each argument's second.
void BallerinaUpdate(benchmark::State& state)
{
    TimeSceneUpdates<BallerinaScene>(state);
}
BENCHMARK(BallerinaUpdate)->Arg(8)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
