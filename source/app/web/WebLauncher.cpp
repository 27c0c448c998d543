// Browser back-end of the launcher: there is none, the page is the way in.
#include "app/Launcher.h"

namespace QuillonGL
{

bool launcherFullscreen = false;
int launcherModeIndex = -1;
void (*launcherShown)(const LauncherControls& controls) = nullptr;

int ShowLauncherDialog()
{
    // Never asked for in the browser; answered as a viewer closing the dialog would.
    return 0;
}

} // namespace QuillonGL
