#pragma once

#include <string>
#include <utility>
#include <vector>

namespace QuillonGL
{

// Counts the pixels the GL writes, split by pass, as multiples of the picture's area: an occlusion count
// (samples that passed the depth test and were not discarded) runs while a counter is active, and every
// FillSection starts a new one under its own name. Only one counter is active at a time; with none active
// the sections cost one pointer test and issue no GL call, so the show's frames carry no queries.
class FillCounter
{
public:
    FillCounter() = default;
    FillCounter(const FillCounter&) = delete;
    FillCounter& operator=(const FillCounter&) = delete;
    ~FillCounter();

    // Starts counting for pictures of `width` x `height` pixels, into the section open now ("scene"
    // outside any section), on the samples of the framebuffer bound now.
    void Begin(int width, int height);
    // Stops counting and returns the pictures written per section, sections in the order first met.
    std::vector<std::pair<std::string, double>> End();
    // Ends the running count and starts one under `section`, whose pixels hold `samples` samples each.
    void Switch(const char* section, int samples);

    static FillCounter* active;

private:
    struct Count
    {
        std::string section;
        unsigned int query;
        int samples;
    };
    std::vector<Count> counts;
    std::vector<unsigned int> queries;
    size_t used = 0;
    double pictureArea = 1.0;
};

// Names the pass that the GL's pixels belong to while it lives, for a counter if one is active; nested
// sections give their name back to the enclosing one when they end. A multisampled target counts every
// sample, so a section is opened once its pass has bound its framebuffer: its counts are divided by that
// framebuffer's samples (the screen's may have several, the off-screen targets have one).
class FillSection
{
public:
    explicit FillSection(const char* name);
    ~FillSection();
    FillSection(const FillSection&) = delete;
    FillSection& operator=(const FillSection&) = delete;

    // The innermost open section, "scene" outside any.
    static const char* current;
    static int currentSamples;

private:
    const char* previous;
    int previousSamples;
};

} // namespace QuillonGL
