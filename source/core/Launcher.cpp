#include "core/Launcher.h"

#include <cstdio>

namespace QuillonGL
{

bool launcherFullscreen = true;
int launcherModeIndex = 0;

int ShowLauncherDialog()
{
    // The dialog is not built yet; answering Exit keeps a caller that asks for it from opening a window
    // with a mode nobody chose.
    std::fputs("Launcher dialog is not available in this build\n", stderr);
    return 2;
}

} // namespace QuillonGL
