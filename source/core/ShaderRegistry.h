#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace QuillonGL
{

// Every program Shader has built, with the files it came from, so that a developer can change a shader
// while the show plays: all of them are rebuilt on request, or those whose files changed. A shader that
// no longer compiles or links keeps the program it had; the driver's log is printed once (on standard
// output, each line after its file's name) and ErrorLine says what is wrong until the file is fixed.
class ShaderRegistry
{
public:
    // The registry of the process.
    static ShaderRegistry& Instance();

    // Enters a program built from the two files; a program name used again replaces its old entry.
    void Add(unsigned int program, const char* vertexPath, const char* fragmentPath);
    // Rebuilds every program (of the current context) from its files; returns how many were replaced.
    int RebuildAll();
    // Rebuilds those whose files changed on disk since they were built or last looked at.
    int RebuildChanged();
    // The live programs, in the order they were built.
    std::vector<unsigned int> Programs() const;
    // One line naming the first shader that is broken now and the start of what is wrong; empty when none.
    std::string ErrorLine() const;

    struct Entry
    {
        unsigned int program = 0;
        std::string vertexPath;
        std::string fragmentPath;
        std::filesystem::file_time_type vertexTime;
        std::filesystem::file_time_type fragmentTime;
        // The latest failure's log (empty while the files build), and the last one printed.
        std::string error;
        std::string printed;
    };
    std::vector<Entry> entries;

private:
    // Reads both files' times; true when either differs from what the entry held.
    static bool TimesChanged(Entry& entry);
    bool Rebuild(Entry& entry);
};

} // namespace QuillonGL
