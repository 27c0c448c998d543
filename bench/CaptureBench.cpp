// What the capture tool adds to each written frame at the show's size: reading the back buffer, and
// writing the frame as a PNG.
#include "app/HiddenWindow.h"
#include "demo/CapturedFrame.h"

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

using QuillonGL::CapturedFrame;
using QuillonGL::OpenHiddenWindow;

constexpr int width = 1920;
constexpr int height = 1080;

GLFWwindow* Window()
{
    static GLFWwindow* window = []
    {
        if (!glfwInit())
            return static_cast<GLFWwindow*>(nullptr);
        return OpenHiddenWindow(width, height, "bench", 4);
    }();
    return window;
}

void BM_ReadBackBuffer(benchmark::State& state)
{
    if (Window() == nullptr)
    {
        state.SkipWithError("no GL 4.3 core context");
        return;
    }
    CapturedFrame frame;
    for (auto _ : state)
    {
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        frame.ReadBackBuffer(width, height);
        benchmark::DoNotOptimize(frame.rgb.data());
    }
}
BENCHMARK(BM_ReadBackBuffer)->Unit(benchmark::kMillisecond);

// The clear alone, so the read-back's own share can be told apart.
void BM_ClearOnly(benchmark::State& state)
{
    if (Window() == nullptr)
    {
        state.SkipWithError("no GL 4.3 core context");
        return;
    }
    uint8_t pixel[4];
    for (auto _ : state)
    {
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        benchmark::DoNotOptimize(pixel);
    }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

void BM_WritePng(benchmark::State& state)
{
    CapturedFrame frame;
    frame.Resize(width, height);
    // A smooth gradient with some detail, closer to a rendered frame than a flat colour.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            uint8_t* p = &frame.rgb[(size_t(y) * width + x) * 3];
            p[0] = uint8_t(x * 255 / width);
            p[1] = uint8_t(y * 255 / height);
            p[2] = uint8_t((x * y) >> 6);
        }
    const std::string path =
        (std::filesystem::temp_directory_path() / "emberfall-capture-bench.png").string();
    std::string error;
    const int previous = stbi_write_png_compression_level;
    stbi_write_png_compression_level = int(state.range(0));
    for (auto _ : state)
        if (!frame.WritePng(path, error))
            state.SkipWithError(error.c_str());
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    stbi_write_png_compression_level = previous;
    std::remove(path.c_str());
}
// By deflate level: 8 is the writer's default.
BENCHMARK(BM_WritePng)->Arg(8)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
