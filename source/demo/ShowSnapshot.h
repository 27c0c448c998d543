#pragma once

#include "core/ProgramUniforms.h"
#include "music/BeatClock.h"
#include "platform/RandomState.h"

#include <memory>
#include <utility>
#include <vector>

namespace QuillonGL
{

class DemoOne;
class IntroScene;
class FallingScene;
class TubeScene;
class OpeningScene;
class BallerinaScene;
class TheClimbScene;
class TheEndScene;

// What the show's frames change, as it stood at one moment: every scene's state, the beat clock, the
// spectrum, the random generator, the uniform values of every program (scenes set some in Update) and the
// demo's frame clock. Taken once the scenes are initialised, it brings the show back to its start far faster
// than making the scenes again, which reads every file anew. The copies share their GL objects and their
// models' vertex and index lists with the live scenes (those keep their names for the program's life, the
// lists never change), so the copy holds little besides what the frames change.
class ShowSnapshot
{
public:
    ShowSnapshot();
    ~ShowSnapshot();
    ShowSnapshot(const ShowSnapshot&) = delete;
    ShowSnapshot& operator=(const ShowSnapshot&) = delete;

    void Take(const DemoOne& demo);
    // The run frame (as StepOffline counts them) last updated when it was taken: -1 for the show's start.
    long long runFrame = -1;
    // Puts what was taken back into the demo's scenes and records; scenes missing then or now are left.
    void Restore(DemoOne& demo) const;

private:
    std::unique_ptr<IntroScene> intro;
    std::unique_ptr<FallingScene> falling;
    std::unique_ptr<TubeScene> tube;
    std::unique_ptr<OpeningScene> opening;
    std::unique_ptr<TheClimbScene> climb;
    std::unique_ptr<BallerinaScene> ballerina;
    std::unique_ptr<TheEndScene> end;
    BeatClock beatClock;
    float spectrum[512] = {};
    RandomState random;
    std::vector<std::pair<unsigned int, ProgramUniforms>> programs;
    int warmupFrames = 0;
    float frameDelta = 0.0f;
    float lastFrameTime = 0.0f;
};

} // namespace QuillonGL
