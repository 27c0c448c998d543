#pragma once

namespace QuillonGL
{

// Context version read by LoadGLEntryPoints.
extern int glMajorVersion;
extern int glMinorVersion;

// Makes the GL calls usable for the current context and reads its version. Returns -1 when the
// context cannot be queried or is older than GL 3, else 0.
int LoadGLEntryPoints();

// Exact, case-sensitive search of the context's extension list.
bool IsExtensionSupported(const char* name);

using DebugOutputCallback = void (*)(unsigned int source, unsigned int type, unsigned int id,
                                     unsigned int severity, int length, const char* message,
                                     const void* userParam);
// Hands the context's debug messages to `callback`, synchronously, as they are made: through the GL 4.3
// call, or the older extension's. False, changing nothing, where the context has neither (WebGL has none).
bool InstallDebugOutput(DebugOutputCallback callback, const void* userParam);

} // namespace QuillonGL
