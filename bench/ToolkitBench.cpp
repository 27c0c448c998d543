// The toolkit's per-frame CPU work (tube rebuild, noise sampling) and its heaviest start-up step (a large
// model import). A 60 Hz frame is 16.7 ms; the tube rebuild runs up to twice per frame in the Tube scene.
#include "app/HiddenWindow.h"
#include "core/Model.h"
#include "core/PerlinNoise.h"
#include "core/TubeMesh.h"

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace QuillonGL;

namespace
{

bool MakeContext()
{
    static GLFWwindow* window = glfwInit() ? OpenHiddenWindow(64, 64, "bench") : nullptr;
    return window != nullptr;
}

void TubeRebuild(benchmark::State& state)
{
    TubeMesh tube;
    tube.sides = 17.0f;
    tube.GenerateDefaultPath(0.0f);
    for (auto _ : state)
    {
        tube.Rebuild();
        benchmark::DoNotOptimize(tube.vertices.data());
    }
    state.counters["vertices"] = double(tube.vertices.size());
    // Share of a 60 Hz frame: (seconds per rebuild) / (1/60 s) x 100.
    state.counters["frame%"] = benchmark::Counter(double(state.iterations()) / 6000.0,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TubeRebuild)->Unit(benchmark::kMicrosecond);

// Rebuild plus the copy into the buffer through the write-only mapping, as the scenes do each frame.
void TubeRebuildAndUpload(benchmark::State& state)
{
    if (!MakeContext())
    {
        state.SkipWithError("no GL 4.3 context");
        return;
    }
    TubeMesh tube;
    tube.sides = 17.0f;
    tube.GenerateDefaultPath(0.0f);
    tube.Rebuild();
    tube.Build();
    for (auto _ : state)
    {
        tube.Rebuild();
        tube.UpdateBuffer();
    }
    glFinish();
}
BENCHMARK(TubeRebuildAndUpload)->Unit(benchmark::kMicrosecond);

void Noise1000(benchmark::State& state)
{
    const PerlinNoise noise;
    for (auto _ : state)
    {
        double sum = 0.0;
        for (int i = 0; i < 1000; ++i)
            sum += noise.Noise(i * 0.173, i * 0.051 - 3.0, 7.25);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(Noise1000)->Unit(benchmark::kMicrosecond);

// A 224 x 224 grid of quads with normals and texture coordinates: 100352 triangles after triangulation.
std::string LargeObj()
{
    const std::string path = (std::filesystem::temp_directory_path() / "emberfall-bench-grid.obj").string();
    std::ofstream out(path);
    const int cells = 224;
    for (int y = 0; y <= cells; ++y)
        for (int x = 0; x <= cells; ++x)
            out << "v " << x * 0.1 << ' ' << y * 0.1 << " 0\nvt " << double(x) / cells << ' '
                << double(y) / cells << '\n';
    out << "vn 0 0 1\n";
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x)
        {
            const int a = y * (cells + 1) + x + 1;
            const int b = a + 1, c = a + cells + 2, d = a + cells + 1;
            out << "f " << a << '/' << a << "/1 " << b << '/' << b << "/1 " << c << '/' << c << "/1 " << d
                << '/' << d << "/1\n";
        }
    return path;
}

void ModelLoad100kTriangles(benchmark::State& state)
{
    if (!MakeContext())
    {
        state.SkipWithError("no GL 4.3 context");
        return;
    }
    const std::string path = LargeObj();
    size_t triangles = 0;
    for (auto _ : state)
    {
        Model model;
        model.Load(path);
        triangles = model.meshes.empty() ? 0 : model.meshes[0].indices.size() / 3;
    }
    glFinish();
    state.counters["triangles"] = double(triangles);
    std::remove(path.c_str());
}
BENCHMARK(ModelLoad100kTriangles)->Unit(benchmark::kMillisecond);

} // namespace
