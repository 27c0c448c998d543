// Worker threads of the browser build: there are none (a page's WebAssembly runs on its one thread unless it
// is served with cross-origin isolation, which this build does not ask for), so every job runs on the
// caller's thread when it is waited for, in the order the waits come.
#include "platform/WorkerThreads.h"

#include <vector>

namespace QuillonGL
{

struct WorkerThreads::Queue
{
    std::vector<std::function<void()>> jobs;
};

WorkerThreads::WorkerThreads(unsigned) : queue(std::make_unique<Queue>()) {}

WorkerThreads::~WorkerThreads() = default;

size_t WorkerThreads::Add(std::function<void()> job)
{
    queue->jobs.push_back(std::move(job));
    return queue->jobs.size() - 1;
}

void WorkerThreads::Wait(size_t ticket)
{
    if (ticket >= queue->jobs.size() || !queue->jobs[ticket])
        return;
    // Taken out first: the job may add others.
    std::function<void()> job = std::move(queue->jobs[ticket]);
    queue->jobs[ticket] = nullptr;
    job();
}

unsigned WorkerThreads::Suggested()
{
    return 0;
}

} // namespace QuillonGL
