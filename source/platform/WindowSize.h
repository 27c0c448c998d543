#pragma once

struct GLFWwindow;

namespace QuillonGL
{

// Keeps `window`'s picture the size the viewer sees. On the desktop the window manager does that already and
// this does nothing; in the browser the canvas follows the page's window (and full screen), and the window's
// size callback hears of each change as a desktop window's would.
void FollowWindowSize(GLFWwindow* window);

} // namespace QuillonGL
