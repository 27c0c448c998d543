#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace QuillonGL
{

// The show and its tools read every file as data/... relative to the working directory. People start
// them from anywhere (`cd build && ./emberfall`), so the folder that holds data/ is looked for in the
// working directory, then beside the executable, then one folder up from it (the repository root for
// build/emberfall).
struct DataFolderSearch
{
    std::filesystem::path found; // empty when no place holds data/
    std::vector<std::filesystem::path> tried;
};

DataFolderSearch FindDataFolder(const std::filesystem::path& workingDir,
                                const std::filesystem::path& executable);

// Finds the folder and makes it the working directory. When there is none, prints one line naming the
// places tried (prefixed with `program`) and returns false.
bool EnterDataFolder(const char* program);

// `path` made absolute against the working directory, for paths given by the user before the working
// directory changes.
std::string AbsoluteFromHere(const std::string& path);

} // namespace QuillonGL
