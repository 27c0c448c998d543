/*
 * Copies what the show's frames change into a snapshot and writes it back later, so a seek can
 * start from that moment without making the scenes again. That covers each scene, the beat clock,
 * the spectrum, the random generator, every program's uniforms and the frame clock. Take and
 * Restore walk the same members.
 */
#include "demo/ShowSnapshot.h"

#include "core/ShaderRegistry.h"
#include "demo/DemoOne.h"
#include "music/MusicStream.h"
#include "scenes/BallerinaScene.h"
#include "scenes/FallingScene.h"
#include "scenes/IntroScene.h"
#include "scenes/OpeningScene.h"
#include "scenes/TheClimbScene.h"
#include "scenes/TheEndScene.h"
#include "scenes/TubeScene.h"

#include <algorithm>

namespace QuillonGL
{

namespace
{

template <class T> void Keep(std::unique_ptr<T>& copy, const T* scene)
{
    // A missing scene leaves a null copy, which Put skips, so that scene is left as it stands on
    // Restore.
    copy = scene != nullptr ? std::make_unique<T>(*scene) : nullptr;
}

// Assigns through the scene's own type, so a scene derived from it keeps what it adds.
template <class T> void Put(T* scene, const std::unique_ptr<T>& copy)
{
    if (scene != nullptr && copy != nullptr)
        static_cast<T&>(*scene) = *copy;
}

} // namespace

ShowSnapshot::ShowSnapshot() = default;
ShowSnapshot::~ShowSnapshot() = default;

void ShowSnapshot::Take(const DemoOne& demo)
{
    Keep(intro, demo.introScene);
    Keep(falling, demo.fallingScene);
    Keep(tube, demo.tubeScene);
    Keep(opening, demo.openingScene);
    Keep(climb, demo.climbScene);
    Keep(ballerina, demo.ballerinaScene);
    Keep(end, demo.endScene);
    if (demo.beatClock != nullptr)
        beatClock = *demo.beatClock;
    if (demo.music != nullptr)
        std::copy(std::begin(demo.music->spectrum), std::end(demo.music->spectrum), spectrum);
    random.Save();
    warmupFrames = demo.warmupFrames;
    frameDelta = demo.frameDelta;
    lastFrameTime = demo.lastFrameTime;
    // Cleared first, so taking again does not list each program twice.
    programs.clear();
    for (unsigned int program : ShaderRegistry::Instance().Programs())
        programs.emplace_back(program, ProgramUniforms()).second.Read(program);
}

void ShowSnapshot::Restore(DemoOne& demo) const
{
    Put(demo.introScene, intro);
    Put(demo.fallingScene, falling);
    Put(demo.tubeScene, tube);
    Put(demo.openingScene, opening);
    Put(demo.climbScene, climb);
    Put(demo.ballerinaScene, ballerina);
    Put(demo.endScene, end);
    if (demo.beatClock != nullptr)
        *demo.beatClock = beatClock;
    if (demo.music != nullptr)
        std::copy(std::begin(spectrum), std::end(spectrum), demo.music->spectrum);
    random.Restore();
    demo.warmupFrames = warmupFrames;
    demo.frameDelta = frameDelta;
    demo.lastFrameTime = lastFrameTime;
    for (const auto& [program, uniforms] : programs)
        uniforms.Write(program);
}

} // namespace QuillonGL
