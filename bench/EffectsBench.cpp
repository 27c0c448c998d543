// Full-screen effect passes at the show's resolution (1920x1080) and at the tests' size (320x180).
// Each iteration ends with glFinish so the time is the GPU's (here: the software rasteriser's) work.
#include "app/HiddenWindow.h"
#include "fx/Bloom.h"
#include "fx/DepthOfField.h"
#include "fx/GaussianBlur.h"
#include "fx/Vignette.h"

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace QuillonGL;

namespace
{

// One hidden GL 4.3 core window for the whole run; the effects draw into their own targets.
bool MakeContext()
{
    static GLFWwindow* window = glfwInit() ? OpenHiddenWindow(320, 180, "bench") : nullptr;
    return window != nullptr;
}

// A busy picture (gradients and a few bright bars) so no pass can skip work on flat colour.
GLuint SourcePicture(int w, int h)
{
    std::vector<unsigned char> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            unsigned char* p = &rgb[(size_t(y) * w + x) * 3];
            const bool bar = (x / 64) % 5 == 0;
            p[0] = bar ? 255 : static_cast<unsigned char>(x * 255 / w);
            p[1] = bar ? 255 : static_cast<unsigned char>(y * 255 / h);
            p[2] = bar ? 255 : 64;
        }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return t;
}

bool Ready(benchmark::State& state, int w, int h)
{
    if (!MakeContext())
    {
        state.SkipWithError("no GL 4.3 core context (is there a display?)");
        return false;
    }
    glViewport(0, 0, w, h);
    return true;
}

// Argument 0: width, 1: height, 2 (blur only): passes. The blur as the scenes run it: in targets of half
// the picture's size from 1080 lines on.
void BM_GaussianBlur(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    if (!Ready(state, w, h))
        return;
    const GLuint source = SourcePicture(w, h);
    GaussianBlur blur;
    blur.Init(w, h);
    for (auto _ : state)
    {
        blur.Apply(static_cast<unsigned int>(state.range(2)), source);
        glFinish();
    }
    state.counters["passes"] = double(state.range(2));
}
BENCHMARK(BM_GaussianBlur)
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 10})
    ->Args({320, 180, 1})
    ->Args({320, 180, 10})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DepthOfField(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    if (!Ready(state, w, h))
        return;
    const GLuint sharp = SourcePicture(w, h), depth = SourcePicture(w, h), blurred = SourcePicture(w, h);
    DepthOfField dof;
    dof.Init(w, h);
    for (auto _ : state)
    {
        dof.Apply(sharp, depth, blurred, 975.0f, 10.0f, 2.0f, 1000.0f);
        glFinish();
    }
}
BENCHMARK(BM_DepthOfField)
    ->Args({1920, 1080})
    ->Args({320, 180})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Bloom(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    if (!Ready(state, w, h))
        return;
    const GLuint source = SourcePicture(w, h);
    Bloom bloom;
    bloom.Init(w, h);
    for (auto _ : state)
    {
        bloom.Apply(source);
        glFinish();
    }
}
BENCHMARK(BM_Bloom)->Args({1920, 1080})->Args({320, 180})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vignette(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    if (!Ready(state, w, h))
        return;
    const GLuint source = SourcePicture(w, h);
    Vignette vignette;
    vignette.Init(w, h);
    for (auto _ : state)
    {
        vignette.Apply(source, 0.8f, 0.2f);
        glFinish();
    }
}
BENCHMARK(BM_Vignette)->Args({1920, 1080})->Args({320, 180})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
