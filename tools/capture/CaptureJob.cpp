#include "CaptureJob.h"

#include "demo/MusicReport.h"

#include "ProgressBar.h"
#include "VideoEncoder.h"
#include "demo/CaptureClock.h"
#include "demo/CapturedFrame.h"
#include "demo/ShowRenderer.h"
#include "platform/WavDecoder.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <system_error>
#include <vector>

namespace QuillonGL
{

namespace
{

int Fail(const std::string& error)
{
    std::fprintf(stderr, "emberfall-capture: %s\n", error.c_str());
    return 1;
}

std::string FramePath(const std::string& dir, long long frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), "frame_%06lld.png", frame);
    return (std::filesystem::path(dir) / name).string();
}

// Encoding PNGs is most of a sequence's time, so each picture is written on its own thread while the next
// frames render. Every frame has its own file, so the pictures stay those of a one-thread run; at most
// `limit` wait, which bounds the memory they hold.
class PngWriters
{
public:
    explicit PngWriters(size_t limit) : limit(limit) {}
    ~PngWriters() { WaitAll(); }

    // False with the first failed write's error, once the writers in excess of the limit are done.
    bool Write(const CapturedFrame& picture, const std::string& path, std::string& error)
    {
        pending.push_back(std::async(std::launch::async,
                                     [picture, path]
                                     {
                                         std::string failure;
                                         picture.WritePng(path, failure);
                                         return failure;
                                     }));
        return Settle(limit, error);
    }

    // Waits for every writer; false with the first failure.
    bool Finish(std::string& error) { return Settle(0, error); }

private:
    // Failures no one will hear of any more (the job already failed) are dropped.
    void WaitAll()
    {
        std::string ignored;
        while (!pending.empty())
            Settle(0, ignored);
    }

    bool Settle(size_t keep, std::string& error)
    {
        while (pending.size() > keep)
        {
            std::string failure = pending.front().get();
            pending.pop_front();
            if (!failure.empty())
            {
                error = failure;
                return false;
            }
        }
        return true;
    }

    size_t limit;
    std::deque<std::future<std::string>> pending;
};

} // namespace

void CaptureJob::RenderFrame(ShowRenderer& show, long long frame, CapturedFrame& picture)
{
    const int steps = options.StepsPerFrame();
    if (options.supersample == 1 && options.motionBlur == 1)
    {
        show.AdvanceTo(frame * steps);
        show.Render(picture);
        return;
    }
    exposure.Start(options.width, options.height);
    for (int instant = 0; instant < options.motionBlur; ++instant)
    {
        show.AdvanceTo(frame * steps + instant);
        show.Render(drawn);
        exposure.Add(drawn);
    }
    exposure.Resolve(picture);
}

bool CaptureJob::CheckData(std::string& error) const
{
    std::error_code ignored;
    if (!std::filesystem::is_directory(dataDir, ignored))
    {
        error = "no " + dataDir + "/ folder here; a build generates it";
        return false;
    }
    if (!std::filesystem::is_regular_file(musicPath, ignored))
    {
        error = "no " + musicPath + "; a build generates it";
        return false;
    }
    // The spectrum the scenes follow comes from this file, so a broken one would make a picture the
    // real show does not show.
    std::vector<float> samples;
    if (!DecodeWavMono(musicPath.c_str(), samples))
    {
        error = musicPath + " is not a readable WAV file; rebuild to generate it again";
        return false;
    }
    return true;
}

int CaptureJob::Run()
{
    std::string error;
    if (!CheckData(error))
        return Fail(error);

    long long first = 0;
    long long end = 0;
    options.FrameRange(first, end);
    if (!options.still && !options.out.empty())
    {
        std::error_code made;
        std::filesystem::create_directories(options.out, made);
        if (made || !std::filesystem::is_directory(options.out))
            return Fail("cannot make the folder " + options.out);
    }
    const long long count = end - first;
    const CaptureClock clock(options.fps);

    // The show runs at the rate of the exposure's steps and is drawn at the supersampled size.
    const int steps = options.StepsPerFrame();
    ShowRenderer show(options.StepRate());
    if (!show.Open(options.width * options.supersample, options.height * options.supersample, error))
        return Fail(error);

    VideoEncoder encoder;
    if (!options.video.empty() &&
        !encoder.Open(options.video, options.width, options.height, options.fps, count, musicPath,
                      clock.MusicTime(clock.ShowTime(first)), error))
        return Fail(error);

    // Getting to the first frame only updates, which is quick; the bar counts written frames. Drawing
    // leaves state behind that the next frame reads (a program's uniform set in one pass and used by an
    // earlier pass of the next frame), so the last instant a whole run draws before the first frame is
    // drawn too: the first frame is then the whole run's, wherever the range begins.
    if (first > 0)
    {
        show.AdvanceTo((first - 1) * steps + options.motionBlur - 1);
        show.Render(drawn);
    }
    show.AdvanceTo(first * steps);
    ProgressBar progress(count);
    CapturedFrame picture;
    PngWriters writers(3);
    for (long long frame = first; frame < end; ++frame)
    {
        RenderFrame(show, frame, picture);
        const std::string path = options.still         ? options.out
                                 : options.out.empty() ? std::string()
                                                       : FramePath(options.out, frame);
        if ((!path.empty() && !writers.Write(picture, path, error)) ||
            (!options.video.empty() && !encoder.Write(picture, error)))
        {
            progress.Finish();
            return Fail(error);
        }
        progress.Step();
    }
    if (!writers.Finish(error))
    {
        progress.Finish();
        return Fail(error);
    }
    if (!options.musicReport.empty())
    {
        std::ofstream report(options.musicReport);
        report << MusicReport::Of(show).Json() << "\n";
        if (!report.flush())
        {
            progress.Finish();
            return Fail("cannot write " + options.musicReport);
        }
    }
    progress.Finish();
    if (!options.video.empty() && !encoder.Close(error))
        return Fail(error);
    return 0;
}

} // namespace QuillonGL
