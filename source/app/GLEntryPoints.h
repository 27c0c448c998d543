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

} // namespace QuillonGL
