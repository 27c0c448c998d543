/*
 * Finds the folder holding data/ and makes it the working directory. FindDataFolder only searches
 * the paths it is given. EnterDataFolder supplies the real working directory and executable,
 * changes into the result, and prints every place tried when it fails.
 */
#include "platform/DataFolder.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

namespace QuillonGL
{

DataFolderSearch FindDataFolder(const fs::path& workingDir, const fs::path& executable)
{
    DataFolderSearch search;
    // The working directory goes first, so it wins over the places found from the executable.
    std::vector<fs::path> places = {workingDir};
    if (!executable.empty())
    {
        // With no executable path, only the working directory is searched.
        const fs::path beside = executable.parent_path();
        places.push_back(beside);
        places.push_back(beside.parent_path());
    }
    for (const fs::path& place : places)
    {
        // Normalising before the duplicate check lets a place reached twice be tried once: working
        // dir /r/build with executable /r/build/emberfall gives places /r/build, /r/build, /r, and
        // tried holds /r/build and /r.
        const fs::path normal = place.lexically_normal();
        if (std::find(search.tried.begin(), search.tried.end(), normal) != search.tried.end())
            continue;
        search.tried.push_back(normal);
        std::error_code ignored;
        if (fs::is_directory(normal / "data", ignored))
        {
            search.found = normal;
            break;
        }
    }
    return search;
}

bool EnterDataFolder(const char* program)
{
    std::error_code error;
    const fs::path here = fs::current_path(error);
    // If the link cannot be read, the executable is cleared and only the working directory is
    // searched.
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error)
        executable.clear();
    const DataFolderSearch search = FindDataFolder(here, executable);
    // The comma expression changes directory only when the found place differs from here, and
    // reports a failed change as if nothing was found.
    if (search.found.empty() || (search.found != here && (fs::current_path(search.found, error), error)))
    {
        std::string places;
        for (size_t i = 0; i < search.tried.size(); ++i)
            places += (i == 0 ? "" : i + 1 == search.tried.size() ? " or " : ", ") + search.tried[i].string();
        std::fprintf(stderr, "%s: no data/ folder in %s\n", program, places.c_str());
        return false;
    }
    return true;
}

std::string AbsoluteFromHere(const std::string& path)
{
    std::error_code ignored;
    // An empty path stays empty instead of becoming the working directory.
    return path.empty() ? path : fs::absolute(path, ignored).lexically_normal().string();
}

} // namespace QuillonGL
