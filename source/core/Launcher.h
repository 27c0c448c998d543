#pragma once

namespace QuillonGL
{

// The launcher's results, valid after it ended with code 1.
extern bool launcherFullscreen;
extern int launcherModeIndex;

// Shows the modal display-mode chooser. Returns 1 for Run!, 2 for Exit.
int ShowLauncherDialog();

} // namespace QuillonGL
