#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace QuillonGL
{

// A one-line progress bar on a terminal stream: frames done of the total, the rate and the time left,
// redrawn in place a few times a second.
class ProgressBar
{
public:
    ProgressBar(long long total, std::FILE* stream = stderr);

    // Counts one more frame done; redraws when enough time has passed and always on the last frame.
    void Step();
    // Ends the line.
    void Finish();

    // The line for `done` of `total` frames after `seconds` of work.
    static std::string Format(long long done, long long total, double seconds);

private:
    long long total;
    long long done = 0;
    std::FILE* stream;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point lastDraw;
    bool drawn = false;
};

} // namespace QuillonGL
