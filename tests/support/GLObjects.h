#pragma once

#include <string>

namespace QuillonGL::Testing
{

// The GL objects alive in the current context, kind by kind. The driver here never hands a deleted name out
// again, so the next name moves on even when nothing leaks; what must not move is how many live.
struct LiveObjects
{
    int textures = 0, framebuffers = 0, renderbuffers = 0, buffers = 0, programs = 0, shaders = 0,
        vertexArrays = 0;

    static LiveObjects Count();
    // "textures 12, framebuffers 4, ...": for a report.
    std::string Describe() const;
};

// Expects every kind to be as many in `after` as in `before`, naming the kind and `where` when not.
void ExpectNoGrowth(const LiveObjects& before, const LiveObjects& after, const std::string& where);

} // namespace QuillonGL::Testing
