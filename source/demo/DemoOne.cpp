#include "demo/DemoOne.h"

#include "core/Camera.h"
#include "core/ReadAhead.h"
#include "core/SOILTexture.h"
#include "core/Shader.h"
#include "core/ShaderRegistry.h"
#include "core/StartupReport.h"
#include "core/TextOverlay.h"
#include "core/Uniforms.h"
#include "core/UnitQuad.h"
#include "demo/CaptureClock.h"
#include "demo/ShowSnapshot.h"
#include "music/BeatClock.h"
#include "music/MusicStream.h"
#include "platform/AudioOutput.h"
#include "platform/HeapTrim.h"
#include "scenes/BallerinaScene.h"
#include "scenes/FallingScene.h"
#include "scenes/IntroScene.h"
#include "scenes/OpeningScene.h"
#include "scenes/TheClimbScene.h"
#include "scenes/TheEndScene.h"
#include "scenes/TubeScene.h"

#include "platform/GL.h"
#include <GLFW/glfw3.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace QuillonGL
{

namespace
{

// Taken while the program's statics are set up, before main: the start of the start-up figure.
const std::chrono::steady_clock::time_point launchTime = std::chrono::steady_clock::now();

// Show time of the latest beat step at or before show time `time`, on the grid the music is written on.
double StepAtOrBefore(double time)
{
    const BeatClock fresh;
    const double period = static_cast<double>(fresh.tempo) / 60.0;
    const double first = -static_cast<double>(fresh.beatTimer) + period;
    // The beat clock sums float deltas, so its step can come a few milliseconds before the grid point.
    constexpr double slack = 0.005;
    return first + period * std::floor((time + slack - first) / period);
}

bool TimingsWanted()
{
    const char* timings = std::getenv("EMBERFALL_TIMINGS");
    return timings != nullptr && std::string(timings) == "1";
}

} // namespace

DemoOne::DemoOne()
{
    quitRequested = false;
    showLauncher = false;
    settings.flags |= WindowSettings::fullscreen;
    settings.windowWidth = 1920;
    settings.windowHeight = 1080;
}

DemoOne::~DemoOne()
{
    if (music != nullptr)
    {
        AudioStop();
        AudioFree();
        delete music;
        music = nullptr;
    }
    delete beatClock;
    Scene* scenes[7];
    TimeLine(scenes);
    for (Scene* scene : scenes)
        delete scene;
}

void DemoOne::TimeLine(Scene* (&scenes)[7]) const
{
    scenes[0] = introScene;
    scenes[1] = fallingScene;
    scenes[2] = tubeScene;
    scenes[3] = openingScene;
    scenes[4] = climbScene;
    scenes[5] = ballerinaScene;
    scenes[6] = endScene;
}

void DemoOne::Startup()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    Camera camera(glm::vec3(0.0f, 0.0f, 0.0f));
    camera.lookAt = glm::vec3(0.0f, 0.0f, -1.0f);
    camera.Update(0.0f);
    glm::mat4 projection(1.0f);
    Scene::Perspective(settings.windowWidth, settings.windowHeight, 0.1f, 1000.0f, projection);

    StartupReport::BeginPart("loading picture");
    // The loading picture stays on screen while Load works; its GL objects live with the context.
    Shader shader("data/Shaders/ui.vs", "data/Shaders/ui.fs");
    SOILTexture texture;
    texture.Load("data/loading.jpg", false);
    UnitQuad quad;
    quad.Build();

    glUseProgram(shader.ID);
    SetUniform(shader.ID, "view", camera.view);
    SetUniform(shader.ID, "projection", projection);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    SetUniform(shader.ID, "setColor", glm::vec3(1.0f, 1.0f, 1.0f));
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -10.0f));
    model = glm::scale(model, glm::vec3(2.5f));
    SetUniform(shader.ID, "model", model);
    SetUniform(shader.ID, "alpha", 1.0f);
    quad.Draw();

    // The scenes' pictures are decoded from here on, while the loading picture is shown; not before, so
    // the workers do not delay it. Their models wait for Load: a model that cannot be read is named by the
    // job that parses it, and Startup says nothing.
    ReadFilesAhead(false);
}

namespace
{

// Every picture (with the channels it is loaded as) and model the scenes' Init read, in the order they
// first read them, so the workers reach each file about when the main thread needs it. Models' material
// pictures are named as their loader reads them: three channels, from the model's folder. A file named
// again is left as it is, so the pictures can be named first and everything again later.
void NameTheShowsFiles(ReadAhead& files, bool withModels)
{
    const auto pictures = [&](std::initializer_list<std::pair<const char*, int>> list)
    {
        for (const auto& [path, channels] : list)
            files.Picture(path, channels);
    };
    const auto models = [&](std::initializer_list<const char*> list)
    {
        if (withModels)
            for (const char* path : list)
                files.ModelFile(path);
    };
    const auto skybox = [&]
    {
        for (const char* face : {"right", "left", "top", "bottom", "back", "front"})
            files.Picture(std::string("data/blackSphereCube/") + face + ".jpg", 3);
    };
    models({"data/s.qvx", "data/ring.obj", "data/halcyon.obj", "data/hello.obj",
            "data/cantBeBotheredPlane.obj"});
    skybox();
    pictures({{"data/introCircle.png", 4},
              {"data/introSphereMap.jpg", 3},
              {"data/ringDiffuse.jpg", 3},
              {"data/ringNormal.jpg", 3},
              {"data/text2.png", 4},
              {"data/w.jpg", 3}});
    models({"data/ring2.obj", "data/ring2Glow.obj", "data/tunnel.obj"});
    pictures({{"data/pollen.png", 4}});
    models({"data/cIn.obj", "data/cOut.obj"});
    pictures({{"data/text1.png", 4}, {"data/underworld.jpg", 3}});
    models({"data/sh.obj", "data/s1.obj", "data/s2.obj", "data/s3.obj", "data/s4.obj", "data/s5.obj"});
    pictures({{"data/opBg.jpg", 4}, {"data/opFloor.jpg", 3}, {"data/spill.jpg", 3}, {"data/greets.jpg", 3}});
    models({"data/cherryFlowerBranch.obj"});
    pictures({{"data/cherryTexture.jpg", 3},
              {"data/bayFlare.png", 3},
              {"data/particle.png", 4},
              {"data/dirtOverlay.png", 3}});
    models({"data/ballerina.obj", "data/cherryBallerina.obj", "data/ballerinaClothes.obj"});
    pictures({{"data/g1.jpg", 3}, {"data/credits.png", 4}});
    models({"data/gears.obj", "data/flowers.obj", "data/cog.obj", "data/flower.obj"});
    pictures({{"data/gears.jpg", 3}, {"data/endLogo2.png", 4}, {"data/endLogo.png", 4}});
}

} // namespace

void DemoOne::ReadFilesAhead(bool withModels)
{
    // Held until every scene is initialised: the pictures and models the scenes share are read once,
    // ahead of their loads and away from this thread, which stays the only one with the GL context.
    if (files == nullptr)
        files = std::make_unique<ReadAhead>(loadThreads);
    NameTheShowsFiles(*files, withModels);
}

void DemoOne::Load()
{
    ReadFilesAhead(true);

    StartupReport::BeginPart("music");
    music = new MusicStream();
    beatClock = new BeatClock();

    {
        const LoadTimer timer(LoadKind::music);
        OpenMusic();
    }

    glEnable(GL_MULTISAMPLE);

    // Each scene is made and initialised before the next one is made, in time-line order.
    auto prepare = [this](Scene* scene, const char* name)
    {
        StartupReport::BeginPart(name);
        scene->samples = settings.samples;
        scene->targets = &targetPool;
        scene->sharedSkybox = &skybox;
        targetPool.BeginScene();
        scene->Init(settings.windowWidth, settings.windowHeight, music, beatClock);
    };
    prepare(introScene = new IntroScene(), "Intro");
    prepare(fallingScene = new FallingScene(), "Falling");
    prepare(tubeScene = new TubeScene(), "Tube");
    prepare(openingScene = new OpeningScene(), "Opening");
    prepare(climbScene = new TheClimbScene(), "Climb");
    prepare(ballerinaScene = new BallerinaScene(), "Ballerina");
    prepare(endScene = new TheEndScene(), "End");

    StartupReport::EndPart();
    filesNotReadAhead = files->ReadByLoads();
    filesReadAheadInVain = files->Unclaimed();
    files.reset();
    loaded = true;
    if (seekable)
        RememberStart();

    AudioChannelPlay(music->channel, false);
    // A later start is reached silently first, as a seek is.
    if (startTime > 0.0)
        SeekTo(startTime);
}

void DemoOne::OpenMusic()
{
    // Without a device or a readable music file the show runs without sound and the spectrum stays
    // zero. No device is the machine's business; a broken file is said, so it is not taken for one.
    const bool audio = AudioInit(-1, 44100, 0);
    const uint32_t sample = AudioSampleLoad(L"data\\music.wav", 1, AudioSampleMono | AudioWideName);
    if (audio && sample == 0)
        std::fprintf(
            stderr, "data/music.wav is missing or not a readable WAV file: the show goes on without sound\n");
    music->channel = AudioSampleGetChannel(sample, false);
}

void DemoOne::StepOffline(const CaptureClock& clock, long long& runFrame, long long targetRun)
{
    while (runFrame < targetRun)
    {
        ++runFrame;
        AudioSetOfflineTime(clock.DeviceTime(runFrame));
        Update(clock.UpdateTime(runFrame));
    }
}

void DemoOne::RememberStart()
{
    if (start == nullptr)
        start = std::make_unique<ShowSnapshot>();
    start->Take(*this);
    resizedSinceStart = false;
}

void DemoOne::SeekTo(double time)
{
    // The scenes integrate their state over frame deltas, so they are stepped through every frame a run
    // from the start would have made rather than jumped; what shows is what a viewer would have seen.
    const CaptureClock clock(60.0);
    const long long frame = clock.FrameAt(std::clamp(time, 0.0, static_cast<double>(sceneEndTimes[6])));
    const long long target = clock.RunFrame(frame);
    if (looping)
        loopScene = SceneIndexAt(clock.ShowTime(frame));
    if (loopStart != nullptr && (!looping || loopStartScene != loopScene))
        loopStart.reset();
    // Stepping starts from the latest state kept at or before the target.
    const ShowSnapshot* from =
        loopStart != nullptr && loopStart->runFrame <= target ? loopStart.get() : start.get();
    warmupFrames = 0;
    frameDelta = 0.0f;
    lastFrameTime = 0.0f;
    if (from != nullptr)
    {
        from->Restore(*this);
        if (from == start.get() && resizedSinceStart)
            OnResize(settings.windowWidth, settings.windowHeight);
    }
    // The spectrum of each stepped frame is read where the offline clock puts the music, as the capture
    // tool reads it; the device meanwhile plays silence.
    const double deviceTime = AudioOfflineTime();
    AudioHoldOnOfflineClock(true);
    AudioSetOfflineTime(0.0);
    long long runFrame = from != nullptr ? from->runFrame : -1;
    if (music != nullptr)
    {
        AudioChannelPlay(music->channel, true);
        // A state kept past the warm-up hears the music from where the warm-up's end put it.
        if (runFrame >= CaptureClock::warmupFrames - 1)
        {
            AudioSetOfflineTime(clock.DeviceTime(CaptureClock::warmupFrames - 1));
            AudioChannelSetPosition(music->channel, MusicStream::showLead);
        }
    }
    const bool wasPaused = paused;
    paused = false;
    const size_t stepsBefore = stepsHeard.size();
    StepOffline(clock, runFrame, target);
    // The stepped frames were never heard.
    stepsHeard.resize(stepsBefore);
    paused = wasPaused;
    if (looping && loopStart == nullptr && frame == clock.FrameAt(SceneStart(loopScene)))
    {
        loopStart = std::make_unique<ShowSnapshot>();
        loopStart->Take(*this);
        loopStart->runFrame = target;
        loopStartScene = loopScene;
    }

    AudioSetOfflineTime(deviceTime);
    AudioHoldOnOfflineClock(false);
    resumeTime = clock.ShowTime(frame);
    if (music != nullptr)
    {
        AudioChannelPlay(music->channel, false);
        AudioChannelSetPosition(music->channel, clock.MusicTime(resumeTime));
        AudioChannelPause(music->channel, paused);
    }
}

void DemoOne::SetPaused(bool pause)
{
    paused = pause;
    if (music != nullptr)
        AudioChannelPause(music->channel, pause);
}

int DemoOne::SceneIndexAt(double time) const
{
    for (int i = 0; i < 6; ++i)
        if (time < static_cast<double>(sceneEndTimes[i]))
            return i;
    return 6;
}

double DemoOne::SceneStart(int index) const
{
    return index <= 0 ? 0.0 : static_cast<double>(sceneEndTimes[std::min(index, 6) - 1]);
}

Scene* DemoOne::SceneToUpdate(double time) const
{
    Scene* scenes[7];
    TimeLine(scenes);
    for (int i = 0; i < 7; ++i)
        if (time < static_cast<double>(sceneEndTimes[i]))
            return scenes[i];
    return nullptr;
}

Scene* DemoOne::SceneToRender(double time) const
{
    if (time >= static_cast<double>(sceneEndTimes[5]))
        return endScene;
    return SceneToUpdate(time);
}

double DemoOne::FrameTime()
{
    return FrameTimeAt(glfwGetTime());
}

double DemoOne::FrameTimeAt(double wall)
{
    frameBegan = std::chrono::steady_clock::now();
    ++framesCounted;
    const double counting = std::chrono::duration<double>(frameBegan - rateBegan).count();
    if (counting >= 0.5)
    {
        framesPerSecond = framesCounted / counting;
        framesCounted = 0;
        rateBegan = frameBegan;
    }
    // A shader changed on disk comes in without a restart; looked for a few times a second at most.
    if (shaderReloadRequested)
    {
        shaderReloadRequested = false;
        shadersChecked = frameBegan;
        ShaderRegistry::Instance().RebuildAll();
    }
    else if (std::chrono::duration<double>(frameBegan - shadersChecked).count() >= shaderCheckInterval)
    {
        shadersChecked = frameBegan;
        ShaderRegistry::Instance().RebuildChanged();
    }
    // Keys only ask for a seek; it is made here, between frames, where the show's state is whole.
    if (pendingSeek >= 0.0)
    {
        const double target = pendingSeek;
        pendingSeek = -1.0;
        SeekTo(target);
    }
    double time = NextFrameTime(wall);
    if (looping && warmupFrames >= 10 && time >= static_cast<double>(sceneEndTimes[loopScene]))
    {
        SeekTo(SceneStart(loopScene));
        time = NextFrameTime(wall);
    }
    shownTime = time;
    return time;
}

double DemoOne::NextFrameTime(double wall)
{
    // Stepping to a seek's target takes a moment no viewer saw: the first live frame is the target's own,
    // and the clock runs on from there.
    if (resumeTime >= 0.0)
    {
        glfwSetTime(resumeTime);
        showClock.Reset(resumeTime, resumeTime);
        resumeTime = -1.0;
        landed = true;
        return showClock.time;
    }
    // Paused, the time holds; the wall clock is followed so that the show resumes from where it stood.
    if (paused)
    {
        showClock.Reset(showClock.time, wall);
        return showClock.time;
    }
    if (warmupFrames < 10)
        return wall;
    const double heard = music != nullptr ? AudioChannelDevicePosition(music->channel) : -1.0;
    const bool lost = AudioDeviceLost();
    if (lost && !deviceLossReported)
    {
        deviceLossReported = true;
        std::fprintf(stderr, "the sound device was lost at %.1f s of the show: it goes on without sound\n",
                     showClock.time);
    }
    else if (!lost && deviceLossReported)
    {
        // A device came back: the wall clock carried the show meanwhile, so the music is put where the
        // show stands and the clock follows it again from the next frame, without a jump.
        deviceLossReported = false;
        const double time = showClock.Next(wall, -1.0);
        if (music != nullptr)
            AudioChannelSetPosition(music->channel, time + MusicStream::showLead);
        std::fprintf(stderr,
                     "the sound device is back at %.1f s of the show: the music plays on from there\n", time);
        return time;
    }
    return showClock.Next(wall, heard >= 0.0 ? std::max(heard - MusicStream::showLead, 0.0) : -1.0);
}

void DemoOne::Update(double time)
{
    // A seek's stepping has updated the frame it lands on. Updating it again, over no time, is not nothing
    // (the spectrum is read anew, some scenes act on every update), and the picture would no longer be
    // the one a run from the start shows there.
    if (landed)
    {
        landed = false;
        return;
    }
    // A paused show only draws: its scenes, clocks and spectrum stay as they are.
    if (paused)
        return;
    // The GLFW clock is held at zero for ten frames after the music starts, so a slow start-up does not
    // eat into the time line. When it is let go the music is put at its fixed lead over the clock, so
    // however long loading and the first frames took, the pictures meet the music where it was written.
    if (warmupFrames < 10)
    {
        ++warmupFrames;
        glfwSetTime(0.0);
        showClock.Reset(0.0, 0.0);
        frameDelta = 0.0f;
        lastFrameTime = 0.0f;
        if (warmupFrames == 10 && music != nullptr)
            AudioChannelSetPosition(music->channel, MusicStream::showLead);
    }
    else
    {
        frameDelta = static_cast<float>(time - lastFrameTime);
        lastFrameTime = static_cast<float>(time);
    }

    if (beatClock != nullptr)
    {
        const float steps = beatClock->beatCount;
        beatClock->Advance(frameDelta);
        const double heard = beatClock->beatCount != steps && music != nullptr
                                 ? AudioChannelDevicePosition(music->channel)
                                 : -1.0;
        if (heard >= 0.0)
            stepsHeard.push_back({heard - MusicStream::showLead - StepAtOrBefore(time), frameDelta});
    }
    if (music != nullptr)
        AudioChannelGetData(music->channel, music->spectrum, AudioDataFFT1024);

    Scene* scene = SceneToUpdate(time);
    if (scene != nullptr)
    {
        scene->Update(frameDelta);
        // The black sphere keeps falling from where the Intro left it.
        if (scene == introScene && fallingScene != nullptr)
            fallingScene->sphereOffsetY = introScene->sphereOffsetY;
    }
    if (time > static_cast<double>(sceneEndTimes[6]) && !quitRequested)
    {
        quitRequested = true;
        ReportDrift(time);
    }
}

void DemoOne::ReportDrift(double time) const
{
    if (music == nullptr || !TimingsWanted())
        return;
    // Read now, so the figure is what the listener hears against what the show draws; against the wall
    // clock it says how far the device itself fell behind or ran ahead.
    const double audio = AudioChannelPosition(music->channel);
    const double wall = glfwGetTime();
    if (audio < 0.0)
    {
        std::fprintf(stderr, "music drift: no music playing\n");
        return;
    }
    const double lead = MusicStream::showLead;
    std::fprintf(
        stderr,
        "music drift at %.3f s: %+.1f ms (music %.4f s, show clock %.4f s + %.2f s lead); against the "
        "wall clock (%.4f s): %+.1f ms\n",
        time, 1000.0 * (audio - time - lead), audio, time, lead, wall, 1000.0 * (audio - wall - lead));
    // A step is raised by the first frame at or past its place; against the music heard then it is on time
    // when it is no later than that frame lasted. Float timers leave a millisecond of slack.
    if (stepsHeard.empty())
        return;
    double earliest = stepsHeard.front().late, latest = earliest;
    int outside = 0;
    for (const StepHeard& step : stepsHeard)
    {
        earliest = std::min(earliest, step.late);
        latest = std::max(latest, step.late);
        outside += step.late < -1e-3 || step.late > step.frame + 1e-3;
    }
    std::fprintf(stderr,
                 "beat steps: %zu, from %+.1f to %+.1f ms after their place in the music as heard; %d not "
                 "within their frame\n",
                 stepsHeard.size(), 1000.0 * earliest, 1000.0 * latest, outside);
}

void DemoOne::Render(double time)
{
    Scene* scene = SceneToRender(time);
    // At the first frame the parsed models of loading are gone, and at a cut the scene before has drawn
    // its last frame: the heap's free pages go back to the system then, where a frame can spare it.
    if (scene != lastRendered)
    {
        lastRendered = scene;
        ReturnFreeHeapPages();
    }
    // The first frame after loading ends the start-up.
    if (loaded && !startupReported)
    {
        startupReported = true;
        if (TimingsWanted())
            std::fputs(StartupReport::Format(launchTime).c_str(), stderr);
    }
    if (scene != nullptr)
        scene->Render();
    if (overlayVisible)
    {
        // Finished, so that the cost shown is the frame's whole work, not only its calls.
        glFinish();
        frameCost = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameBegan).count();
        if (overlay == nullptr)
        {
            overlay = std::make_unique<TextOverlay>();
            overlay->Init();
        }
        overlay->Draw(OverlayLines(time), settings.windowWidth, settings.windowHeight);
    }
}

std::vector<std::string> DemoOne::OverlayLines(double time) const
{
    static const char* const names[7] = {"Intro", "Falling", "Tube", "Opening", "Climb", "Ballerina", "End"};
    const int scene = SceneIndexAt(time);
    char line[160];
    std::vector<std::string> lines;
    std::snprintf(line, sizeof(line), "%7.2f s  %-9s %6.2f s%s%s", time, names[scene],
                  time - SceneStart(scene), paused ? "  paused" : "", looping ? "  loop" : "");
    lines.push_back(line);
    std::snprintf(line, sizeof(line), "%5.1f fps  %6.1f ms", framesPerSecond, 1000.0 * frameCost);
    lines.push_back(line);
    const std::string shaderError = ShaderRegistry::Instance().ErrorLine();
    if (!shaderError.empty())
        lines.push_back(shaderError.substr(0, 100));
    return lines;
}

void DemoOne::OnResize(int width, int height)
{
    // A minimised window reports a size with no area: there is nothing to draw into, and targets of
    // that size cannot be complete, so the show keeps its targets until the window comes back.
    if (width <= 0 || height <= 0)
        return;
    QuillonDemo::OnResize(width, height);
    resizedSinceStart = start != nullptr;
    loopStart.reset();
    Scene* scenes[7];
    TimeLine(scenes);
    for (Scene* scene : scenes)
        if (scene != nullptr)
            scene->OnResize(width, height);
}

void DemoOne::OnKey(int key, int action)
{
    if (key < 0 || key >= 1024)
        return;
    if (action == GLFW_PRESS)
    {
        if (key == GLFW_KEY_ESCAPE && window != nullptr)
            glfwSetWindowShouldClose(window, GLFW_TRUE);
        keys[key] = true;
        SteerByKey(key);
    }
    else if (action == GLFW_RELEASE)
        keys[key] = false;
}

double DemoOne::SeekBase() const
{
    return pendingSeek >= 0.0 ? pendingSeek : shownTime;
}

void DemoOne::SteerByKey(int key)
{
    const double base = SeekBase();
    const double end = static_cast<double>(sceneEndTimes[6]);
    switch (key)
    {
    case GLFW_KEY_SPACE:
        SetPaused(!paused);
        break;
    case GLFW_KEY_LEFT:
        pendingSeek = std::max(base - seekStep, 0.0);
        break;
    case GLFW_KEY_RIGHT:
        pendingSeek = std::min(base + seekStep, end);
        break;
    case GLFW_KEY_PAGE_UP:
        pendingSeek = SceneStart(SceneIndexAt(base) - 1);
        break;
    case GLFW_KEY_PAGE_DOWN:
        if (SceneIndexAt(base) < 6)
            pendingSeek = SceneStart(SceneIndexAt(base) + 1);
        break;
    case GLFW_KEY_HOME:
        pendingSeek = 0.0;
        break;
    case GLFW_KEY_L:
        looping = !looping;
        loopScene = SceneIndexAt(base);
        if (!looping)
            loopStart.reset();
        break;
    case GLFW_KEY_F1:
        overlayVisible = !overlayVisible;
        break;
    case GLFW_KEY_R:
        shaderReloadRequested = true;
        break;
    default:
        if (key >= GLFW_KEY_1 && key <= GLFW_KEY_7)
            pendingSeek = SceneStart(key - GLFW_KEY_1);
        break;
    }
}

} // namespace QuillonGL
