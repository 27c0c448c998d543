// What a seek costs in the live show at 1920x1080: the show loaded once, then each iteration a seek to the
// argument's second. Every seek, forward or back, brings the scenes back to their start and steps every
// frame up to its target, so the cost depends on the target alone. Run from the repository root (data/).
#include "demo/DemoOne.h"
#include "platform/AudioOutput.h"
#include "support/ShowContext.h"

#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

namespace
{

using QuillonGL::DemoOne;

DemoOne* LoadedShow()
{
    static DemoOne* demo = []
    {
        auto* show = new DemoOne();
        show->settings.windowWidth = QuillonGL::Bench::showWidth;
        show->settings.windowHeight = QuillonGL::Bench::showHeight;
        // The clock the music is read on does not change what stepping costs; offline, no device differs.
        QuillonGL::AudioUseOfflineClock(true);
        show->Startup();
        show->Load();
        return show;
    }();
    return demo;
}

void BM_SeekTo(benchmark::State& state)
{
    if (!QuillonGL::Bench::ShowContextReady(state))
        return;
    DemoOne* demo = LoadedShow();
    for (auto _ : state)
    {
        demo->SeekTo(static_cast<double>(state.range(0)));
        glFinish();
    }
}
BENCHMARK(BM_SeekTo)->Arg(50)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
