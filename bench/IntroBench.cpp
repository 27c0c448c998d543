// One Intro frame at the show's resolution, against one full-screen blur pass in the same run, so the
// frame's cost can be read as a number of full-screen passes. Each iteration ends with glFinish so the
// time is the rasteriser's work. Run from the repository root (the scene reads data/).
#include "core/HiddenWindow.h"
#include "music/MusicStream.h"
#include "fx/GaussianBlur.h"
#include "scenes/IntroScene.h"

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

using namespace QuillonGL;

namespace
{

constexpr int showWidth = 1920;
constexpr int showHeight = 1080;

// The show's window: full size and 4 samples, so the final pass costs what it costs in the show.
bool MakeContext()
{
    static GLFWwindow* window = glfwInit() ? OpenHiddenWindow(showWidth, showHeight, "bench", 4) : nullptr;
    return window != nullptr;
}

bool Ready(benchmark::State& state)
{
    if (!MakeContext())
    {
        state.SkipWithError("no GL 4.3 core context (is there a display?)");
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, showWidth, showHeight);
    return true;
}

size_t Meshes(const Model& model)
{
    return model.meshes.size();
}

// Argument: the scene's time in seconds. The spectrum is a steady bass so every bass-driven part runs.
void BM_IntroFrame(benchmark::State& state)
{
    if (!Ready(state))
        return;
    static MusicStream music;
    for (int bin = 1; bin <= 5; ++bin)
        music.spectrum[bin] = 0.03f;
    IntroScene scene;
    scene.Init(showWidth, showHeight, &music, nullptr);
    while (scene.time < static_cast<float>(state.range(0)))
        scene.Update(1.0f / 60.0f);
    for (auto _ : state)
    {
        scene.Render();
        glFinish();
    }
    // Background, sphere, the group (while the title shows), ring, logo and greeting, 10 bars and their
    // mirrors, title points and circle (while the title shows), bloom, vignette, the final pass.
    const size_t group = Meshes(scene.ringModel) + Meshes(scene.logoModel) + Meshes(scene.helloModel);
    const size_t draws = 1 + Meshes(scene.sphereModel) + (scene.showTitle ? group : 0) + group + 20 +
                         (scene.showTitle ? Meshes(scene.titleModel) + 1 : 0) + 3;
    state.counters["drawCalls"] = static_cast<double>(draws);
}
BENCHMARK(BM_IntroFrame)->Arg(3)->Arg(20)->Arg(33)->Arg(43)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: one full-screen pass of the blur shader at the same size.
void BM_BlurPass(benchmark::State& state)
{
    if (!Ready(state))
        return;
    GaussianBlur blur;
    blur.Init(showWidth, showHeight);
    Framebuffer source;
    source.Init(showWidth, showHeight, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);
    for (auto _ : state)
    {
        blur.Apply(1, source.colorTexture);
        glFinish();
    }
}
BENCHMARK(BM_BlurPass)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
