#pragma once

namespace QuillonGL
{

// The state of the C library's rand(), which every random choice of the show draws from. Saved after
// loading and put back before a seek steps the show again from its start, so the scenes draw the same
// numbers a run from the start draws.
class RandomState
{
public:
    // Copies the generator's current state.
    void Save();
    // Makes the saved state the generator's again; nothing when none was saved.
    void Restore() const;

    bool saved = false;

private:
    // The C library keeps its generator's whole state, position included, in this many bytes.
    static constexpr int stateBytes = 128;
    char bytes[stateBytes] = {};
};

} // namespace QuillonGL
