// Worker threads of the desktop build: std::thread, with one lock over the queue.
#include "platform/WorkerThreads.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace QuillonGL
{

namespace
{

enum class State
{
    queued,
    running,
    done,
    dropped
};

} // namespace

struct WorkerThreads::Queue
{
    std::mutex lock;
    // Signalled when a job is added, when one finishes and when the workers are told to stop.
    std::condition_variable changed;
    std::vector<std::function<void()>> jobs;
    std::vector<State> states;
    // The first job no worker has looked at yet; jobs before it are running, done or dropped.
    size_t next = 0;
    bool stopping = false;
    std::vector<std::thread> threads;

    // Runs `ticket` with the lock released; the lock is held again on return.
    void Run(std::unique_lock<std::mutex>& held, size_t ticket)
    {
        states[ticket] = State::running;
        std::function<void()> job = std::move(jobs[ticket]);
        held.unlock();
        job();
        // The job's captures go before it is reported done, so what it held is released by then.
        job = nullptr;
        held.lock();
        states[ticket] = State::done;
        changed.notify_all();
    }

    void Work()
    {
        std::unique_lock<std::mutex> held(lock);
        for (;;)
        {
            while (next < states.size() && states[next] != State::queued)
                ++next;
            if (stopping)
                return;
            if (next == states.size())
            {
                changed.wait(held);
                continue;
            }
            Run(held, next++);
        }
    }
};

WorkerThreads::WorkerThreads(unsigned threads) : queue(std::make_unique<Queue>())
{
    Queue* shared = queue.get();
    for (unsigned i = 0; i < threads; ++i)
        shared->threads.emplace_back([shared] { shared->Work(); });
}

WorkerThreads::~WorkerThreads()
{
    {
        const std::lock_guard<std::mutex> held(queue->lock);
        queue->stopping = true;
        for (size_t i = 0; i < queue->states.size(); ++i)
            if (queue->states[i] == State::queued)
            {
                queue->states[i] = State::dropped;
                queue->jobs[i] = nullptr;
            }
    }
    queue->changed.notify_all();
    for (std::thread& thread : queue->threads)
        thread.join();
}

size_t WorkerThreads::Add(std::function<void()> job)
{
    size_t ticket = 0;
    {
        const std::lock_guard<std::mutex> held(queue->lock);
        ticket = queue->jobs.size();
        queue->jobs.push_back(std::move(job));
        queue->states.push_back(State::queued);
    }
    queue->changed.notify_all();
    return ticket;
}

void WorkerThreads::Wait(size_t ticket)
{
    std::unique_lock<std::mutex> held(queue->lock);
    if (ticket >= queue->states.size())
        return;
    if (queue->states[ticket] == State::queued)
        queue->Run(held, ticket);
    queue->changed.wait(held, [&] { return queue->states[ticket] != State::running; });
}

unsigned WorkerThreads::Suggested()
{
    // The main thread keeps one processor busy with GL work (under a software driver, with the driver's own
    // threads too), so one fewer than there are, but at least one.
    const unsigned processors = std::thread::hardware_concurrency();
    return std::max(1u, processors > 1 ? processors - 1 : 1u);
}

} // namespace QuillonGL
