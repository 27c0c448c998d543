#pragma once

#include "app/QuillonDemo.h"
#include "core/TargetPool.h"
#include "demo/ShowClock.h"
#include "platform/WorkerThreads.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace QuillonGL
{

class CaptureClock;
class ReadAhead;
class ShowSnapshot;
class TextOverlay;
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

    // Keeps the scenes as they stand now as the show's start, the state every seek steps from. Load does
    // it once the scenes are initialised, when `seekable`; a caller that fills the scenes itself can too.
    void RememberStart();
    // Whether Load keeps the show's start for seeks: the copy of every scene costs memory (about 95 MiB)
    // that a player that never seeks, like the capture tool, can spare. Set before Load.
    bool seekable = true;
    // Worker threads that decode the scenes' pictures and parse their models while Load makes GL objects on
    // this thread; with none, each file is read when its load comes. Set before Startup.
    unsigned loadThreads = WorkerThreads::Suggested();
    // After Load: files a scene read itself because the show's list of files did not name them, and files
    // the list named that no scene loaded. Both zero while the list matches the scenes.
    int filesNotReadAhead = 0;
    int filesReadAheadInVain = 0;
    // Brings the show to show time `time` (kept within the time line) as a run from the start at 60 fps
    // has it there: back to the start (or to the start of the looped scene, kept once reached), then
    // every frame stepped as StepOffline does, the music held silent meanwhile. The music then plays on
    // (or stays paused) from the matching place, and the next frame shows that time.
    void SeekTo(double time);
    // Pauses or resumes the pictures and the music together; a paused show still draws its frame.
    void SetPaused(bool pause);
    // The time line's scene holding show time t (0 Intro ... 6 End; the End from 182 s on), and where
    // scene i begins.
    int SceneIndexAt(double time) const;
    double SceneStart(int index) const;

    // How far Left and Right seek, in seconds.
    static constexpr double seekStep = 5.0;
    bool paused = false;
    // L: at the end of scene `loopScene`'s window the show goes back to its start.
    bool looping = false;
    int loopScene = 0;
    // F1: the time line overlay is drawn over the picture.
    bool overlayVisible = false;
    // A seek asked for by a key, made at the start of the next frame; negative when there is none.
    double pendingSeek = -1.0;
    // R: every shader is rebuilt from its files at the start of the next frame.
    bool shaderReloadRequested = false;
    // How often, at most, the shader files are looked at for changes while the show plays.
    static constexpr double shaderCheckInterval = 0.25;
    // The show time of the latest frame.
    double shownTime = 0.0;
    // What the overlay says of the frame at show time t: the show's time, the scene and its own time, the
    // frame rate and the last frame's cost, whether paused or looping, and a shader that does not build.
    std::vector<std::string> OverlayLines(double time) const;
    // Frames per second over the latest half second, and the latest frame's cost in seconds: from the
    // start of its time to the end of its drawing, the GL work finished.
    double framesPerSecond = 0.0;
    double frameCost = 0.0;

    float frameDelta = 0.0f;
    float lastFrameTime = 0.0f;
    int warmupFrames = 0;
    float sceneEndTimes[7] = {44.0f, 87.0f, 107.5f, 132.0f, 165.5f, 182.0f, 206.0f};
    MusicStream* music = nullptr;
    BeatClock* beatClock = nullptr;
    // The scenes' full-screen targets: one set for all, since one scene draws at a time.
    TargetPool targetPool;
    // The sky box the scenes share: the first scene that asks for it loads it.
    unsigned int skybox = 0;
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
    // The frame's time before any loop is applied: held while paused, the music's or the wall clock's.
    double NextFrameTime(double wall);
    // The keys that steer the show (see the README); pressed, not repeated.
    void SteerByKey(int key);
    // Where relative seeks count from: a pending seek's target, else the time shown.
    double SeekBase() const;
    // The scenes in time-line order: Intro, Falling, Tube, Opening, Climb, Ballerina, End.
    void TimeLine(Scene* (&scenes)[7]) const;
    // With EMBERFALL_TIMINGS=1, prints on standard error how far the music has moved from its lead over
    // the frame at show time `time`, and over the wall clock.
    void ReportDrift(double time) const;

    // The scenes' files being read ahead, from Startup (or Load, when it is not called) to the end of Load.
    std::unique_ptr<ReadAhead> files;
    // Names the scenes' pictures, and their models too when `withModels`, to `files` (made if need be).
    void ReadFilesAhead(bool withModels);
    bool loaded = false;
    bool startupReported = false;
    // After a late start, the show time the first live frame is held to; negative once it has been.
    double resumeTime = -1.0;
    // The frame time just handed out is a seek's target, which the seek has updated: Update leaves it.
    bool landed = false;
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
    // The scenes as Init left them, and whether the window was resized since (a rewound scene then takes
    // the window's size again).
    std::unique_ptr<ShowSnapshot> start;
    bool resizedSinceStart = false;
    // While looping, the show as it stood at the looped scene's start, kept the first time a seek lands
    // there, so that going round again needs no stepping; dropped when the loop ends or moves, or the
    // window is resized.
    std::unique_ptr<ShowSnapshot> loopStart;
    int loopStartScene = -1;
    // Made the first time the overlay is shown, so a show that never shows it does no work for it.
    std::unique_ptr<TextOverlay> overlay;
    std::chrono::steady_clock::time_point frameBegan;
    std::chrono::steady_clock::time_point rateBegan;
    std::chrono::steady_clock::time_point shadersChecked;
    int framesCounted = 0;
};

} // namespace QuillonGL
