/*
 * Measures overdraw per pass with occlusion queries. Begin makes one counter active and opens a
 * query under the current section. Each FillSection constructor and destructor ends the running
 * query and opens another through Switch. End reads every query and sums the results per name.
 * Query names persist in `queries` and are reused from the first on each Begin.
 */
#include "core/FillCounter.h"

#include "platform/GL.h"

#include <algorithm>

namespace QuillonGL
{

namespace
{

// The desktop's GL_SAMPLES_PASSED. WebGL 2 only answers whether any sample passed; counting is done by the
// desktop's benchmarks and tests, and a browser never makes a counter active.
constexpr GLenum samplesPassed = 0x8914;

} // namespace

FillCounter* FillCounter::active = nullptr;
const char* FillSection::current = "scene";
int FillSection::currentSamples = 1;

namespace
{

// A single-sampled framebuffer reports 0 here, so the value is raised to 1 to keep the division in
// End meaningful.
int BoundSamples()
{
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return std::max(1, static_cast<int>(samples));
}

} // namespace

FillCounter::~FillCounter()
{
    if (active == this)
        active = nullptr;
    if (!queries.empty())
        glDeleteQueries(static_cast<GLsizei>(queries.size()), queries.data());
}

void FillCounter::Begin(int width, int height)
{
    pictureArea = static_cast<double>(width) * static_cast<double>(height);
    counts.clear();
    used = 0;
    active = this;
    FillSection::currentSamples = BoundSamples();
    Switch(FillSection::current, FillSection::currentSamples);
}

void FillCounter::Switch(const char* section, int samples)
{
    // Counts is empty only right after Begin, when no query is running yet.
    if (!counts.empty())
        glEndQuery(samplesPassed);
    if (used == queries.size())
    {
        GLuint query = 0;
        glGenQueries(1, &query);
        queries.push_back(query);
    }
    counts.push_back({section, queries[used++], samples});
    glBeginQuery(samplesPassed, counts.back().query);
}

std::vector<std::pair<std::string, double>> FillCounter::End()
{
    std::vector<std::pair<std::string, double>> pictures;
    // A counter that was never begun, or was displaced by another counter's Begin, returns an
    // empty list.
    if (active != this)
        return pictures;
    glEndQuery(samplesPassed);
    active = nullptr;
    for (const Count& count : counts)
    {
        GLuint samples = 0;
        glGetQueryObjectuiv(count.query, GL_QUERY_RESULT, &samples);
        // For example, 8,294,400 samples at 4 per pixel over 1920x1080 (2,073,600 pixels) gives
        // exactly 1 picture written.
        const double written = static_cast<double>(samples) / count.samples / pictureArea;
        auto same = std::find_if(pictures.begin(), pictures.end(),
                                 [&](const auto& entry) { return entry.first == count.section; });
        if (same == pictures.end())
            pictures.emplace_back(count.section, written);
        else
            same->second += written;
    }
    return pictures;
}

FillSection::FillSection(const char* name) : previous(current), previousSamples(currentSamples)
{
    current = name;
    if (FillCounter::active != nullptr)
    {
        currentSamples = BoundSamples();
        FillCounter::active->Switch(name, currentSamples);
    }
}

FillSection::~FillSection()
{
    current = previous;
    currentSamples = previousSamples;
    if (FillCounter::active != nullptr)
        FillCounter::active->Switch(previous, previousSamples);
}

} // namespace QuillonGL
