#pragma once

// Small signal-processing pieces shared by the instruments and effects. Everything is deterministic:
// no time, no machine-dependent randomness, so the piece is byte-identical from run to run.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace QuillonGL::Music
{

constexpr double sampleRate = 44100.0;
constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;

inline double NoteHz(double midi)
{
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}
inline double Cents(double cents)
{
    return std::pow(2.0, cents / 1200.0);
}
inline float DbToGain(float db)
{
    return std::pow(10.0f, db / 20.0f);
}

// Two channels of float samples at the piece's rate.
struct Stereo
{
    std::vector<float> l, r;
    explicit Stereo(size_t frames = 0) : l(frames, 0.0f), r(frames, 0.0f) {}
    size_t Frames() const { return l.size(); }
};

// Equal-power pan, -1 (left) .. 1 (right).
inline void PanGains(float pan, float& gl, float& gr)
{
    const float a = (pan + 1.0f) * 0.25f * std::numbers::pi_v<float>;
    gl = std::cos(a);
    gr = std::sin(a);
}

// xorshift32: the same stream on every machine, unlike the standard distributions.
struct Rng
{
    uint32_t state;
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    uint32_t NextU()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [-1, 1).
    float Next() { return static_cast<float>(NextU() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
    float Unit() { return static_cast<float>(NextU() >> 8) * (1.0f / 16777216.0f); }
};

// Band-limited sawtooth: the polynomial step correction keeps high notes free of aliasing whistles.
struct SawOsc
{
    float phase = 0.0f;
    float inc = 0.0f;
    void SetHz(double hz) { inc = static_cast<float>(hz / sampleRate); }
    static float Blep(float t, float dt)
    {
        if (t < dt)
        {
            t /= dt;
            return t + t - t * t - 1.0f;
        }
        if (t > 1.0f - dt)
        {
            t = (t - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0.0f;
    }
    float Next()
    {
        const float v = 2.0f * phase - 1.0f - Blep(phase, inc);
        phase += inc;
        if (phase >= 1.0f)
            phase -= 1.0f;
        return v;
    }
    // Square from the same phase (two corrected steps), for hollow tones.
    float NextSquare()
    {
        float v = phase < 0.5f ? 1.0f : -1.0f;
        v += Blep(phase, inc);
        float p2 = phase + 0.5f;
        if (p2 >= 1.0f)
            p2 -= 1.0f;
        v -= Blep(p2, inc);
        phase += inc;
        if (phase >= 1.0f)
            phase -= 1.0f;
        return v;
    }
};

struct SineOsc
{
    double phase = 0.0;
    double inc = 0.0;
    void SetHz(double hz) { inc = hz / sampleRate; }
    float Next()
    {
        const float v = std::sin(twoPi * static_cast<float>(phase));
        phase += inc;
        if (phase >= 1.0)
            phase -= 1.0;
        return v;
    }
};

// Trapezoidal state-variable filter: stable under fast cutoff sweeps, which the plucks and risers need.
struct Svf
{
    float ic1 = 0.0f, ic2 = 0.0f;
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, k = 1.0f;
    float low = 0.0f, band = 0.0f, high = 0.0f;

    void Set(double hz, double q)
    {
        hz = std::fmin(std::fmax(hz, 10.0), sampleRate * 0.45);
        const double g = std::tan(std::numbers::pi * hz / sampleRate);
        k = static_cast<float>(1.0 / q);
        a1 = static_cast<float>(1.0 / (1.0 + g * (g + k)));
        a2 = static_cast<float>(g) * a1;
        a3 = static_cast<float>(g) * a2;
    }
    void Process(float x)
    {
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
    float Low(float x)
    {
        Process(x);
        return low;
    }
    float High(float x)
    {
        Process(x);
        return high;
    }
    float Band(float x)
    {
        Process(x);
        return band;
    }
};

// Attack / decay / sustain / release. Linear attack, exponential decay and release; the gate length
// is in samples. The release always starts from the level reached, so no note ends with a step.
struct Envelope
{
    float attack, decay, sustain, release; // seconds, seconds, level, seconds

    // Level at sample n of a note gated for `gate` samples; 0 once the release has run out.
    float At(int64_t n, int64_t gate) const
    {
        const float t = static_cast<float>(n / sampleRate);
        if (n < gate)
            return Held(t);
        const float g = static_cast<float>(gate / sampleRate);
        return Held(g) * std::exp(-(t - g) * 6.9f / release);
    }
    float Held(float t) const
    {
        if (t < attack)
            return t / attack;
        return sustain + (1.0f - sustain) * std::exp(-(t - attack) * 6.9f / decay);
    }
    // Samples until the release has fallen by 60 dB.
    int64_t Length(int64_t gate) const { return gate + static_cast<int64_t>(release * sampleRate); }
};

inline int64_t ToSample(double seconds)
{
    return static_cast<int64_t>(std::llround(seconds * sampleRate));
}

} // namespace QuillonGL::Music
