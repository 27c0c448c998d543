#pragma once

#include "core/QuillonDemo.h"

namespace QuillonGL
{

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

    // The scene updated at frame time t (null from 206 s on), and the scene drawn at t (the End scene
    // from 182 s on, so the last frame still shows it). Both null before Load.
    Scene* SceneToUpdate(double time) const;
    Scene* SceneToRender(double time) const;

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
    // The scenes in time-line order: Intro, Falling, Tube, Opening, Climb, Ballerina, End.
    void TimeLine(Scene* (&scenes)[7]) const;
    // With EMBERFALL_TIMINGS=1, prints on standard error how far the music has moved from its lead.
    void ReportDrift() const;

    bool loaded = false;
    bool startupReported = false;
};

} // namespace QuillonGL
