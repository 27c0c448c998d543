#pragma once

// The GL names every part of the show draws with. The desktop build gets OpenGL 4.3 core through the
// epoxy loader; the browser build gets OpenGL ES 3.0 (WebGL 2) and the few desktop names it lacks from
// its own back-end header.
#if defined(__EMSCRIPTEN__)
#include "platform/web/WebGL.h"
#else
#include <epoxy/gl.h>
#endif
