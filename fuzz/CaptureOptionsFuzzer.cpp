// Any bytes as the capture tool's command line: split into arguments at NULs and white space, then parsed.
#include "FuzzCheck.h"

#include "demo/CaptureOptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

// NUL and the four listed ASCII white-space bytes split words. Vertical tab and form feed stay
// inside words.
bool Separator(uint8_t c)
{
    return c == 0 || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using QuillonGL::CaptureOptions;
    // The program name comes first, so the fuzz words arrive from argv[1] on, as a C main receives
    // them.
    std::vector<std::string> words{"emberfall-capture"};
    for (size_t i = 0; i < size;)
    {
        // A run of separators is skipped whole, so no empty argument is ever produced.
        if (Separator(data[i]))
        {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < size && !Separator(data[i]))
            ++i;
        // The word keeps its bytes as they are. For example, "a\t\tbb" gives the two words "a" and
        // "bb".
        words.emplace_back(reinterpret_cast<const char*>(data + start), i - start);
    }
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    // A trailing null ends the array as it does in main, and the count passed to Parse leaves it
    // out.
    argv.push_back(nullptr);

    CaptureOptions options;
    std::string error;
    const bool parsed = options.Parse(static_cast<int>(words.size()), argv.data(), error);
    if (!parsed)
    {
        FuzzRequire(!error.empty(), "a refused command line says why");
        // A default-constructed object stands for what an untouched one holds.
        const CaptureOptions defaults;
        FuzzRequire(options.out == defaults.out && options.video == defaults.video &&
                        options.width == defaults.width && options.fps == defaults.fps,
                    "nothing is kept from a refused command line");
        return 0;
    }
    // A help request carries no job, so its other fields are not checked.
    if (options.help)
        return 0;
    // What a parse accepts is a job the tool can run.
    FuzzRequire(options.fps > 0.0 && options.fps <= 1000.0, "the frame rate is above 0 and at most 1000");
    FuzzRequire(options.width >= 1 && options.width <= 8192 && options.height >= 1 && options.height <= 8192,
                "each side is from 1 to 8192");
    if (options.still)
    {
        FuzzRequire(options.stillTime >= 0.0 && options.stillTime <= CaptureOptions::showLength,
                    "a still is within the show");
        FuzzRequire(!options.out.empty() && options.video.empty(), "a still has a file and no video");
        return 0;
    }
    FuzzRequire(!options.out.empty() || !options.video.empty(), "a range has something to write");
    FuzzRequire(options.from >= 0.0 && options.to <= CaptureOptions::showLength && options.from < options.to,
                "a range lies within the show");
    // Even sides are required only when a video is written.
    FuzzRequire(options.video.empty() || (options.width % 2 == 0 && options.height % 2 == 0),
                "a video has even sides");
    return 0;
}
