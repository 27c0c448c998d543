/*
 * Sets up the GL context the show benchmarks share and turns their timings into counters that can
 * be compared. ShowContextReady opens the hidden window once and rebinds the screen. TimeFrames
 * measures mean wall seconds per iteration. ReportFrame divides that by BlurPassSeconds, which is
 * a median blur pass computed once and then cached. CountFill draws a frame again under a
 * FillCounter and reports the pixels each pass wrote. BlurPassSeconds and CountFill need the
 * context from ShowContextReady to be current, and both rebind framebuffer 0 at the full viewport
 * before they return.
 */
#include "support/ShowContext.h"

#include "app/HiddenWindow.h"
#include "core/FillCounter.h"
#include "core/Framebuffer.h"
#include "fx/GaussianBlur.h"

#include <GLFW/glfw3.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace QuillonGL::Bench
{

bool ShowContextReady(benchmark::State& state)
{
    // The static initialiser runs once per process, so a failed glfwInit or window is never
    // retried: every later call sees the same null and skips.
    static GLFWwindow* window = glfwInit() ? OpenHiddenWindow(showWidth, showHeight, "bench", 4) : nullptr;
    if (window == nullptr)
    {
        state.SkipWithError("no GL 4.3 core context (is there a display?)");
        return false;
    }
    // Rebinding on every call undoes whatever target earlier drawing left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, showWidth, showHeight);
    return true;
}

double BlurPassSeconds()
{
    static const double seconds = []
    {
        GaussianBlur blur;
        // At the full size whatever the scenes use, so the yardstick stays the same pass.
        blur.Init(showWidth, showHeight, nullptr, 1);
        Framebuffer source;
        source.Init(showWidth, showHeight, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);
        // One untimed pass first, so the first pass's one-time costs stay out of the samples.
        blur.Apply(1, source.colorTexture);
        glFinish();
        std::vector<double> passes;
        for (int i = 0; i < 9; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            blur.Apply(1, source.colorTexture);
            glFinish();
            passes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        // The partial sort puts the fifth smallest of the nine at index 4. That is the median,
        // which no more than four slow or fast passes can move.
        std::nth_element(passes.begin(), passes.begin() + 4, passes.end());
        // Restores the screen and the full viewport, whatever the blur left bound.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, showWidth, showHeight);
        return passes[4];
    }();
    return seconds;
}

double TimeFrames(benchmark::State& state, const std::function<void()>& frame)
{
    const auto start = std::chrono::steady_clock::now();
    long long frames = 0;
    for (auto _ : state)
    {
        frame();
        glFinish();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Zero iterations give 0 rather than a division by zero.
    return frames > 0 ? seconds / static_cast<double>(frames) : 0.0;
}

void ReportFrame(benchmark::State& state, double secondsPerFrame, double drawCalls)
{
    // For example, 8 ms per frame against a 2 ms blur pass reads 4 pass equivalents.
    state.counters["passEquivalents"] = secondsPerFrame / BlurPassSeconds();
    state.counters["drawCalls"] = drawCalls;
}

void CountFill(benchmark::State& state, const std::function<void()>& frame)
{
    // Counting starts on a single-sampled target, as a scene's first pass draws on one; the screen's
    // samples are divided out by the screen pass's own section.
    static Framebuffer start = []
    {
        Framebuffer made;
        // A 1x1 target is enough, because it only has to be single-sampled and bound when counting
        // begins. It is made once and kept for the process.
        made.Init(1, 1, GL_RGB8, GL_RGB, 0);
        return made;
    }();
    glBindFramebuffer(GL_FRAMEBUFFER, start.fbo);
    FillCounter counter;
    counter.Begin(showWidth, showHeight);
    frame();
    double fill = 0.0;
    for (const auto& [section, pictures] : counter.End())
    {
        state.counters["fill." + section] = pictures;
        // The reflection cube's pixels get their own counter and stay out of the frame's total.
        if (section == "reflection")
            state.counters["reflection"] = pictures;
        else
            fill += pictures;
    }
    state.counters["fill"] = fill;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, showWidth, showHeight);
}

} // namespace QuillonGL::Bench
