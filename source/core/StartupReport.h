#pragma once

#include <chrono>
#include <string>

namespace QuillonGL
{

// Where start-up time goes: the loaders charge their time to the kind of file they read and to the
// part of the start-up under way (the loading picture, the music, one scene). The loaders run on the main
// thread only (the worker jobs that read files ahead charge nothing; a load's wait for one is charged to
// the load), so the record is a plain process-wide one.
enum class LoadKind
{
    shaders,
    pictures,
    models,
    cubeMaps,
    targets,
    music,
    count
};

// Charges the time from construction to destruction to `kind`. A timer started inside another one
// (a model loading its pictures) pauses the outer one, so no time is counted twice.
class LoadTimer
{
public:
    explicit LoadTimer(LoadKind kind);
    ~LoadTimer();
    LoadTimer(const LoadTimer&) = delete;
    LoadTimer& operator=(const LoadTimer&) = delete;

private:
    void Charge(std::chrono::steady_clock::time_point now);

    LoadKind kind;
    LoadTimer* outer;
    std::chrono::steady_clock::time_point start;
};

namespace StartupReport
{

// Time from here on is charged to `part` (a scene's name) until the next call. Ends the part before.
void BeginPart(const char* part);
// Ends the part under way; later loads are charged to no part.
void EndPart();
// The table of seconds per part and per kind ("other" is the part's time outside the loaders) with the
// resident memory each part added and the GL textures and targets it made (from their sizes), then the
// resident memory and the GL memory now, ending with "start-up total: S s", S being the seconds from
// `launch` to now. Parts and Format need a current GL context.
std::string Format(std::chrono::steady_clock::time_point launch);
// Forgets everything recorded.
void Clear();

} // namespace StartupReport

} // namespace QuillonGL
