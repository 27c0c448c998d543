/*
 * Keeps one process-wide record of start-up time and memory, split into named parts and, within
 * each part, into load kinds. LoadTimer objects form a stack linked through `outer`, with the
 * record's `innermost` as its top. Starting a timer charges the outer one up to now; ending it
 * charges itself and restarts the outer's clock, so each interval goes to exactly one kind.
 * BeginPart and EndPart bracket a part, sampling wall time, resident memory from /proc and the GL
 * objects alive. Format closes any open part and lays the record out as a text table.
 */
#include "core/StartupReport.h"

#include "platform/GLMemory.h"

#include <cstdio>
#include <vector>

#include <unistd.h>

namespace QuillonGL
{

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kindCount = static_cast<int>(LoadKind::count);
// Indexed by LoadKind's values, so the names must stay in the enum's order.
const char* const kindNames[kindCount] = {"shaders", "pictures", "models", "cube maps", "targets", "music"};

struct Part
{
    std::string name;
    double seconds[kindCount] = {};
    double total = 0.0;
    // Resident memory the part added. With a software GL driver, textures and targets live in this
    // process, so this is the part's models, pictures and targets together.
    double residentMiB = 0.0;
    // The textures and targets the part made, computed from their sizes and formats.
    double glMiB = 0.0;
};

struct Record
{
    std::vector<Part> parts;
    // Loads outside any part (a caller that never named one) still show up.
    Part unnamed{"(outside the parts)"};
    // True while parts.back() is open; charges go to it then, and otherwise to `unnamed`.
    bool inPart = false;
    Clock::time_point partStart;
    double partResident = 0.0;
    GLMemory::LiveObjects partObjects;
    // Top of the stack of running timers; null when none runs.
    LoadTimer* innermost = nullptr;
};

Record& TheRecord()
{
    static Record record;
    return record;
}

Part& CurrentPart()
{
    Record& record = TheRecord();
    return record.inPart ? record.parts.back() : record.unnamed;
}

double MiB(std::uint64_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Resident set size now, from the kernel's own count; 0 where it cannot be read.
double ResidentMiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        // The second field of statm is the resident page count; a short read leaves 0.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    // Pages times page size; for example, 25600 pages of 4096 bytes gives 100 MiB.
    return MiB(static_cast<std::uint64_t>(resident) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)));
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

LoadTimer::LoadTimer(LoadKind kind) : kind(kind), outer(TheRecord().innermost), start(Clock::now())
{
    // Pauses the enclosing timer by charging it up to this timer's start.
    if (outer != nullptr)
        outer->Charge(start);
    TheRecord().innermost = this;
}

LoadTimer::~LoadTimer()
{
    const Clock::time_point now = Clock::now();
    Charge(now);
    TheRecord().innermost = outer;
    // The outer timer resumes from now. For example, with an outer timer over 0–7 s and an inner
    // one over 2–5 s, the outer is charged 2 s plus 2 s and the inner 3 s.
    if (outer != nullptr)
        outer->start = now;
}

void LoadTimer::Charge(Clock::time_point now)
{
    CurrentPart().seconds[static_cast<int>(kind)] += Seconds(now - start);
    // Moving `start` forward means a later charge never counts this span again.
    start = now;
}

namespace StartupReport
{

void BeginPart(const char* part)
{
    // Closing any open part first lets BeginPart be called back to back.
    EndPart();
    Record& record = TheRecord();
    record.parts.push_back(Part{part});
    record.inPart = true;
    // Taken before the clock starts, so the part's time does not include the count.
    record.partObjects = GLMemory::Live();
    record.partStart = Clock::now();
    record.partResident = ResidentMiB();
}

void EndPart()
{
    Record& record = TheRecord();
    if (!record.inPart)
        return;
    record.parts.back().total = Seconds(Clock::now() - record.partStart);
    // This difference can be negative when the part freed more resident memory than it took.
    record.parts.back().residentMiB = ResidentMiB() - record.partResident;
    record.parts.back().glMiB = MiB(GLMemory::BytesAddedSince(record.partObjects));
    record.partObjects = {};
    record.inPart = false;
}

std::string Format(Clock::time_point launch)
{
    EndPart();
    const Record& record = TheRecord();
    std::vector<const Part*> rows;
    for (const Part& part : record.parts)
        rows.push_back(&part);
    double unnamedLoaders = 0.0;
    for (double seconds : record.unnamed.seconds)
        unnamedLoaders += seconds;
    // The unnamed row appears only when some loader charged time to it.
    if (unnamedLoaders > 0.0)
        rows.push_back(&record.unnamed);

    std::string text;
    char line[256];
    std::snprintf(line, sizeof line, "start-up (s)         %8s %8s %8s %9s %8s %8s %8s %8s %9s %9s\n",
                  kindNames[0], kindNames[1], kindNames[2], kindNames[3], kindNames[4], kindNames[5], "other",
                  "total", "+MiB", "GL MiB");
    text += line;
    double columns[kindCount] = {};
    for (const Part* part : rows)
    {
        double loaders = 0.0;
        for (int k = 0; k < kindCount; ++k)
        {
            loaders += part->seconds[k];
            columns[k] += part->seconds[k];
        }
        // The total is at least the loaders' sum, so "other" is never negative; the unnamed part
        // has total 0 and so shows its loader sum with 0 other.
        const double total = part->total > loaders ? part->total : loaders;
        std::snprintf(
            line, sizeof line, "  %-18s %8.3f %8.3f %8.3f %9.3f %8.3f %8.3f %8.3f %8.3f %9.1f %9.1f\n",
            part->name.c_str(), part->seconds[0], part->seconds[1], part->seconds[2], part->seconds[3],
            part->seconds[4], part->seconds[5], total - loaders, total, part->residentMiB, part->glMiB);
        text += line;
    }
    // This row sums the kind columns only, the unnamed row included when it is shown.
    std::snprintf(line, sizeof line, "  %-18s %8.3f %8.3f %8.3f %9.3f %8.3f %8.3f\n", "all parts", columns[0],
                  columns[1], columns[2], columns[3], columns[4], columns[5]);
    text += line;
    std::snprintf(line, sizeof line, "resident memory at the first frame: %.0f MiB\n", ResidentMiB());
    text += line;
    std::snprintf(line, sizeof line, "GL textures and targets at the first frame: %.1f MiB\n",
                  MiB(GLMemory::Bytes(GLMemory::Live())));
    text += line;
    std::snprintf(line, sizeof line, "start-up total: %.2f s\n", Seconds(Clock::now() - launch));
    text += line;
    return text;
}

void Clear()
{
    Record& record = TheRecord();
    record.parts.clear();
    record.unnamed = Part{"(outside the parts)"};
    // Running timers stay on the stack; their later charges go to the fresh unnamed part.
    record.inPart = false;
}

} // namespace StartupReport

} // namespace QuillonGL
