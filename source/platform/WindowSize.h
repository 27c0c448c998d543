#pragma once

struct GLFWwindow;

namespace QuillonGL
{

// Keeps `window`'s picture the size the viewer sees. On the desktop the window manager does that already and
// this does nothing; in the browser the canvas follows the page's window (and full screen), and the window's
// size callback hears of each change as a desktop window's would.
void FollowWindowSize(GLFWwindow* window);

// The window system's own words for why the last window or context could not be had, or null: GLFW's last
// error on the desktop; the browser's GLFW keeps none (its page says what is missing).
const char* WindowSystemError();

// Hides the pointer over the show's window. The browser's GLFW cannot, so there the page's stylesheet hides
// it over the canvas instead.
void HidePointer(GLFWwindow* window);

} // namespace QuillonGL
