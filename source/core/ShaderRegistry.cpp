/*
 * Keeps one process-wide list of programs with their source paths and file times, and rebuilds
 * them through Shader::Rebuild, either all at once or when the files' modification times move.
 * Each entry remembers its latest failure log and the last text printed, so a broken shader is
 * reported once per change of message and once more when it builds again. TimesChanged both
 * compares and stores the times, so each call uses up the change it reports. Entries whose name is
 * no longer a GL program are skipped but kept.
 */
#include "core/ShaderRegistry.h"

#include "core/Shader.h"

#include "platform/GL.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace QuillonGL
{

namespace
{

// An unreadable time maps to min(), so a file that vanishes and later returns counts as changed
// both times, while one that stays missing does not.
std::filesystem::file_time_type TimeOf(const std::string& path)
{
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    return error ? std::filesystem::file_time_type::min() : time;
}

} // namespace

ShaderRegistry& ShaderRegistry::Instance()
{
    static ShaderRegistry registry;
    return registry;
}

void ShaderRegistry::Add(unsigned int program, const char* vertexPath, const char* fragmentPath)
{
    // Name 0 is never a program, so it is not entered.
    if (program == 0)
        return;
    // Any entry with this name is removed first, because GL may give a deleted program's name to a
    // new one.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [program](const Entry& entry) { return entry.program == program; }),
                  entries.end());
    Entry entry;
    entry.program = program;
    entry.vertexPath = vertexPath;
    entry.fragmentPath = fragmentPath;
    // Called only to store the files' current times, so the first RebuildChanged sees no change.
    TimesChanged(entry);
    entries.push_back(std::move(entry));
}

bool ShaderRegistry::TimesChanged(Entry& entry)
{
    const auto vertexTime = TimeOf(entry.vertexPath);
    const auto fragmentTime = TimeOf(entry.fragmentPath);
    const bool changed = vertexTime != entry.vertexTime || fragmentTime != entry.fragmentTime;
    entry.vertexTime = vertexTime;
    entry.fragmentTime = fragmentTime;
    return changed;
}

bool ShaderRegistry::Rebuild(Entry& entry)
{
    std::string log;
    const bool built =
        Shader::Rebuild(entry.program, entry.vertexPath.c_str(), entry.fragmentPath.c_str(), log);
    entry.error = built ? std::string() : log;
    // Several programs are often built from the same files: what is said of one is not said again.
    bool saidForTheFiles = false;
    // True when another entry built from the same two files last printed exactly this text. For
    // example, when two programs from a.vs and a.fs fail with log X, the second finds X already
    // printed by the first and stays silent; on recovery the second finds the first's empty text
    // and says nothing either.
    for (const Entry& other : entries)
        saidForTheFiles =
            saidForTheFiles || (&other != &entry && other.vertexPath == entry.vertexPath &&
                                other.fragmentPath == entry.fragmentPath && other.printed == entry.error);
    // A failure is printed only when its text differs from what this entry last printed, so an
    // unchanged broken file stays silent across reloads.
    if (!built && entry.error != entry.printed && !saidForTheFiles)
        std::printf("shader reload: %s + %s failed; the program it had stays\n%s", entry.vertexPath.c_str(),
                    entry.fragmentPath.c_str(), entry.error.c_str());
    else if (built && !entry.printed.empty() && !saidForTheFiles)
        std::printf("shader reload: %s + %s builds again\n", entry.vertexPath.c_str(),
                    entry.fragmentPath.c_str());
    // `printed` follows `error` even when printing was suppressed, so the entry counts as having
    // said it.
    entry.printed = entry.error;
    // Flushed so the message shows at once even when standard output is buffered.
    std::fflush(stdout);
    return built;
}

int ShaderRegistry::RebuildAll()
{
    int rebuilt = 0;
    for (Entry& entry : entries)
        if (glIsProgram(entry.program))
        {
            // The times are refreshed first, so a later RebuildChanged does not rebuild the same
            // files again.
            TimesChanged(entry);
            rebuilt += Rebuild(entry);
        }
    return rebuilt;
}

int ShaderRegistry::RebuildChanged()
{
    int rebuilt = 0;
    for (Entry& entry : entries)
        if (TimesChanged(entry) && glIsProgram(entry.program))
            rebuilt += Rebuild(entry);
    return rebuilt;
}

std::vector<unsigned int> ShaderRegistry::Programs() const
{
    std::vector<unsigned int> programs;
    for (const Entry& entry : entries)
        if (glIsProgram(entry.program))
            programs.push_back(entry.program);
    return programs;
}

std::string ShaderRegistry::ErrorLine() const
{
    for (const Entry& entry : entries)
        if (!entry.error.empty())
            return entry.error.substr(0, entry.error.find('\n'));
    return {};
}

} // namespace QuillonGL
