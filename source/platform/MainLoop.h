#pragma once

#include <functional>

namespace QuillonGL
{

// Runs `frame` once for every frame shown until it returns false, then `finish` once. On the desktop this
// is a plain loop and returns when done. In the browser a page must hand control back after every frame,
// so the loop is given to the browser and this never returns to its caller: whatever follows the call
// belongs in `finish`, and the callables must not refer to the caller's locals.
void RunMainLoop(std::function<bool()> frame, std::function<void()> finish);

// Tells the platform the show time of the frame about to be drawn. The desktop has no use for it; the page
// keeps it, to start again from there after losing its graphics, and shows it to its tests.
void ShowingTime(double showTime);

} // namespace QuillonGL
