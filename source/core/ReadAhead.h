#pragma once

#include "core/ImageFile.h"
#include "core/Model.h"

#include "platform/WorkerThreads.h"

#include <string>

namespace QuillonGL
{

// While one lives, the pictures and models named to it are decoded and parsed on worker threads, in the
// order named, while the main thread goes on with its GL work; a load on the main thread takes the
// shared result, waiting for it if it is not there yet, or reading the file itself if it was not named.
// What the loads make is the same either way: same pixels, same vertices, same GL calls in the same order,
// and no job draws a random number. Made, used and destroyed on the main thread.
class ReadAhead
{
public:
    explicit ReadAhead(unsigned threads);

    void Picture(const std::string& path, int channels);
    void ModelFile(const std::string& path);

    // Files loads read themselves though they were not named, and files named that no load has asked
    // for: both zero when the list named exactly what was loaded.
    int ReadByLoads() const;
    int Unclaimed() const;

private:
    PictureCache pictures;
    ModelParseCache models;
    // Last, so it goes first: jobs not started are dropped and running ones finish before the caches go.
    WorkerThreads workers;
    RunElsewhere runElsewhere;
};

} // namespace QuillonGL
