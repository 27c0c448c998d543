#pragma once

#include "app/QuillonDemo.h"
#include "demo/ShowClock.h"

#include <vector>

namespace QuillonGL
{

class CaptureClock;
class MusicStream;
class BeatClock;
class Scene;
class IntroScene;
class FallingScene;
class TubeScene;
class OpeningScene;
class BallerinaScene;
class TheClimbScene;
class TheEndScene;

// The show: the loading picture, the music, the frame clock and the seven scenes on their time line.
// Everything lives in these members, so a caller with its own window can drive it frame by frame:
// Startup(), Load(), then Update(t) and Render(t) for each frame time t.
class DemoOne : public QuillonDemo
{
public:
    DemoOne();
    ~DemoOne() override;
    void Update(double time) override;
    void Startup() override;
    void Load() override;
    void Render(double time) override;
    void OnResize(int width, int height) override;
    void OnKey(int key, int action) override;
    // The music's audible time once the clock has started (the wall clock without it); the GLFW clock
    // during the warm-up frames.
    double FrameTime() override;
    // The same for a frame that begins at GLFW clock reading `wall`.
    double FrameTimeAt(double wall);

    // The scene updated at frame time t (null from 206 s on), and the scene drawn at t (the End scene
    // from 182 s on, so the last frame still shows it). Both null before Load.
    Scene* SceneToUpdate(double time) const;
    Scene* SceneToRender(double time) const;

    // Updates the run frames after `runFrame` up to `targetRun` (counting it), at the clock's fixed rate
    // and with the spectrum read at each frame's music time on the audio layer's offline clock, so state
    // the scenes integrate over frame deltas is what a real run at that rate reaches. Nothing is drawn.
    void StepOffline(const CaptureClock& clock, long long& runFrame, long long targetRun);

    // Where the show begins, in seconds of show time (0 to 206); set before Run. Load brings the scenes
    // there and the music to the matching place.
    double startTime = 0.0;

    float frameDelta = 0.0f;
    float lastFrameTime = 0.0f;
    int warmupFrames = 0;
    float sceneEndTimes[7] = {44.0f, 87.0f, 107.5f, 132.0f, 165.5f, 182.0f, 206.0f};
    MusicStream* music = nullptr;
    BeatClock* beatClock = nullptr;
    IntroScene* introScene = nullptr;
    FallingScene* fallingScene = nullptr;
    TubeScene* tubeScene = nullptr;
    OpeningScene* openingScene = nullptr;
    BallerinaScene* ballerinaScene = nullptr;
    TheClimbScene* climbScene = nullptr;
    TheEndScene* endScene = nullptr;

private:
    // Opens the audio output and loads the music into `music`'s channel, not yet playing.
    void OpenMusic();
    // Steps the loaded show to show time `time` as a run from the start at 60 fps would have, then plays
    // the music on the device from the matching place and lets the frame clock run on from `time`.
    void SkipTo(double time);
    // The scenes in time-line order: Intro, Falling, Tube, Opening, Climb, Ballerina, End.
    void TimeLine(Scene* (&scenes)[7]) const;
    // With EMBERFALL_TIMINGS=1, prints on standard error how far the music has moved from its lead over
    // the frame at show time `time`, and over the wall clock.
    void ReportDrift(double time) const;

    bool loaded = false;
    bool startupReported = false;
    // After a late start, the show time the first live frame is held to; negative once it has been.
    double resumeTime = -1.0;
    // The live frames' time, on the GLFW clock as the wall clock.
    ShowClock showClock;
    // The output device was seen lost, and said so.
    bool deviceLossReported = false;
    // For each beat step seen while the music is heard from a device, how late it came against its place
    // in the music as heard then, and how long its frame was: the timings report says whether every step
    // fell within its frame.
    struct StepHeard
    {
        double late;
        double frame;
    };
    std::vector<StepHeard> stepsHeard;
    // The scene drawn last, so a cut is seen.
    const Scene* lastRendered = nullptr;
};

} // namespace QuillonGL
