#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace QuillonGL
{

// Runs independent jobs away from the calling thread, taken in the order they were added, and lets the
// caller wait for any one of them. Every use of threads in the program is behind this class, so a platform
// without threads can run the jobs one by one instead. A job must not touch GL (the context belongs to the
// main thread), call rand() (the show's randomness must come in the same order every run), or use
// anything another thread may be using without a lock of its own.
class WorkerThreads
{
public:
    // Starts `threads` workers; with none, each job runs on the caller's thread when it is waited for.
    explicit WorkerThreads(unsigned threads);
    // Jobs no worker has started are dropped; those running are finished first.
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // Queues `job`; the number returned names it to Wait.
    size_t Add(std::function<void()> job);
    // Returns once job `ticket` has run. A job no worker has taken yet runs here, so the caller never sits
    // idle behind a queue.
    void Wait(size_t ticket);

    // How many workers are worth starting beside the main thread on this machine (at least one where the
    // platform has threads; none in the browser build).
    static unsigned Suggested();

private:
    struct Queue;
    std::unique_ptr<Queue> queue;
};

} // namespace QuillonGL
