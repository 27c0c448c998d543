#pragma once

#include "core/Framebuffer.h"

#include <vector>

namespace QuillonGL
{

// The full-screen targets the scenes share. Only one scene draws at a time and each of them clears or
// overwrites its targets before reading them, so a target's contents never outlive a frame and one set
// of targets serves every scene. A scene's n-th request of one size and formats gets the pool's n-th
// target of that size and formats; a target whose contents must last from one frame to the next is
// made without the pool.
class TargetPool
{
public:
    // Starts the requests of the next scene: its first target of each kind is the pool's first again.
    void BeginScene();
    // Gives `target` the GL objects of the pool's next target of this size and formats, made when the
    // pool has no such one yet. The names are the pool's: re-initialising `target` (on a resize) keeps
    // them, so every scene holding them resizes the one target.
    void Init(Framebuffer& target, int width, int height, unsigned int internalFormat, unsigned int format,
              unsigned int depthFormat);
    // Init from `pool`, or with no pool a target with objects of its own.
    static void Init(TargetPool* pool, Framebuffer& target, int width, int height,
                     unsigned int internalFormat, unsigned int format, unsigned int depthFormat);

    // Every target the pool has made, each as it was made.
    std::vector<Framebuffer> targets;

private:
    // How many targets of each kind (by index into `targets`) the current scene has taken.
    std::vector<int> taken;
};

} // namespace QuillonGL
