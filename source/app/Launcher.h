#pragma once

namespace QuillonGL
{

// The launcher's results, valid after it ended with code 1.
extern bool launcherFullscreen;
extern int launcherModeIndex;

// Shows the modal display-mode chooser over the primary monitor's video modes (GLFW must be
// initialised). Returns 1 for Run! (or Enter), 2 for Exit, Escape or closing it.
int ShowLauncherDialog();

// A mode's entry in the list: WIDTHxHEIGHTxRATE.
void LauncherModeText(int width, int height, int refreshRate, char (&text)[48]);

// Where a dialog of the given size goes to sit centred on an area: half the leftover on each side,
// halved in integers toward zero (so a dialog larger than the area starts before it).
void LauncherCentre(int areaX, int areaY, int areaWidth, int areaHeight, int width, int height, int& x,
                    int& y);

// The dialog's controls (GTK widgets), handed to `launcherShown` so a caller can act on them as a viewer
// would once the dialog is up.
struct LauncherControls
{
    void* dialog;
    void* modes;
    void* fullscreen;
    void* windowed;
    void* run;
    void* exit;
};
extern void (*launcherShown)(const LauncherControls& controls);

} // namespace QuillonGL
