#pragma once

#include <string>
#include <vector>

namespace QuillonGL::AssetGen
{

// Every flat picture of the show. Orientation: files hold row 0 at the top. Pictures that the scenes
// draw straight onto the full-screen quad (whose texture coordinate 0 is at the bottom of the screen,
// and the loaders do not flip) are stored bottom row first, so they appear upright on screen.
class Pictures
{
public:
    // Writes all pictures into dataDir; returns the names of the files that could not be written.
    static std::vector<std::string> Generate(const std::string& dataDir);
    // The pictures stored bottom row first (see above), for tools that show them as the show does.
    static const std::vector<std::string>& ShownFlipped();
};

} // namespace QuillonGL::AssetGen
