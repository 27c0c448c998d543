// The particle system at its capacity of 5000: one simulation step (births, ageing, sort) and one colour
// draw at the tests' size. A 60 Hz frame is 16.7 ms; the step's budget is 5% of it (0.83 ms).
#include "app/HiddenWindow.h"
#include "particles/CPUParticleSystem.h"
#include "particles/OpeningParticles.h"

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <vector>

using namespace QuillonGL;

namespace
{

bool MakeContext()
{
    static GLFWwindow* window = glfwInit() ? OpenHiddenWindow(320, 180, "bench") : nullptr;
    return window != nullptr;
}

// 5000 living particles spread through a 20-unit cube, living far longer than the benchmark runs, so
// every step ages all of them and every birth has to overwrite index 0.
void FillToCapacity(CPUParticleSystem& s)
{
    std::srand(1);
    s.maxParticles = 5000;
    s.particles.resize(5000);
    for (Particle& p : s.particles)
    {
        p.position = glm::vec3(std::rand() % 2000, std::rand() % 2000, std::rand() % 2000) / 100.0f - 10.0f;
        p.velocity = glm::vec3(0.0f, 0.5f, 0.1f * float(std::rand() % 10 - 5));
        p.life = 1e6f;
        p.color = glm::vec4(0.6f, 0.6f, 1.0f, 1.0f);
    }
}

template <class System> void BM_UpdateAtCapacity(benchmark::State& state)
{
    System s;
    FillToCapacity(s);
    s.spawnRate = 2.0f;
    for (auto _ : state)
    {
        s.Update(1.0f / 60.0f, glm::vec3(0.0f, 0.0f, 30.0f));
        benchmark::DoNotOptimize(s.particles.data());
    }
}
// Base rule: sorted by z. Opening variant: fade rule and a sort by camera distance.
BENCHMARK_TEMPLATE(BM_UpdateAtCapacity, CPUParticleSystem)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_UpdateAtCapacity, OpeningParticles)->Unit(benchmark::kMicrosecond);

void BM_Draw5000At320x180(benchmark::State& state)
{
    if (!MakeContext())
    {
        state.SkipWithError("no GL 4.3 core context (is there a display?)");
        return;
    }
    std::vector<unsigned char> texels(32 * 32 * 4, 255);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    CPUParticleSystem s;
    s.Init(texture);
    FillToCapacity(s);
    s.particleScale = glm::vec3(0.3f);
    const glm::mat4 projection = glm::perspective(45.0f, 320.0f / 180.0f, 1.0f, 1000.0f);
    const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 30), glm::vec3(0), glm::vec3(0, 1, 0));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 320, 180);
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        s.Draw(projection, view);
        glFinish();
    }
}
BENCHMARK(BM_Draw5000At320x180)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
