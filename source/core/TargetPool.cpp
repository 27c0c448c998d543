/*
 * Hands scenes shared framebuffers: each request takes the first pooled target of the same size
 * and formats that the current scene has not taken, makes a new one only when none is free, and
 * BeginScene clears the taken flags.
 */
#include "core/TargetPool.h"

#include <cstddef>

namespace QuillonGL
{

namespace
{

bool SameKind(const Framebuffer& a, int width, int height, unsigned int internalFormat, unsigned int format,
              unsigned int depthFormat)
{
    // All five values must match; targets differing only in depth format are different kinds.
    return a.width == width && a.height == height && a.internalFormat == internalFormat &&
           a.format == format && a.depthFormat == depthFormat;
}

} // namespace

void TargetPool::BeginScene()
{
    taken.assign(targets.size(), 0);
}

void TargetPool::Init(Framebuffer& target, int width, int height, unsigned int internalFormat,
                      unsigned int format, unsigned int depthFormat)
{
    // resize keeps the existing flags and adds zeros, so Init also works before the first
    // BeginScene.
    taken.resize(targets.size(), 0);
    // The first target of this kind the current scene has not taken yet.
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (taken[i] == 0 && SameKind(targets[i], width, height, internalFormat, format, depthFormat))
        {
            taken[i] = 1;
            // For example, a scene's second request for a given size and formats skips the first
            // match, which is already taken, and gets the second.
            target = targets[i];
            return;
        }
    Framebuffer made;
    made.Init(width, height, internalFormat, format, depthFormat);
    targets.push_back(made);
    // A new target counts as taken by the scene that caused it.
    taken.push_back(1);
    target = made;
}

void TargetPool::Init(TargetPool* pool, Framebuffer& target, int width, int height,
                      unsigned int internalFormat, unsigned int format, unsigned int depthFormat)
{
    if (pool != nullptr)
        pool->Init(target, width, height, internalFormat, format, depthFormat);
    else
        target.Init(width, height, internalFormat, format, depthFormat);
}

} // namespace QuillonGL
