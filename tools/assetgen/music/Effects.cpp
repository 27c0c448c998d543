/*
 * Offline whole-buffer processors for the music track. A feedback-delay-network reverb and a
 * ping-pong echo add into a separate output. A ducking envelope is built into a gain array and
 * then applied. A gated loudness measure, a look-ahead peak limiter, and filter-based shelf and
 * high-pass stages work on a track, the last three rewriting it in place. Private helpers supply a
 * circular delay line, an allpass diffuser and a double-precision biquad for the loudness
 * weighting. The additive effects process only the frames both buffers share, and no state
 * survives between calls, so each call starts from silence.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <initializer_list>

namespace QuillonGL::Music
{
namespace
{

// Circular buffer whose length is the delay in samples: Read returns the value written that many
// Writes ago, so each step must Read before it Writes.
struct DelayLine
{
    std::vector<float> buffer;
    size_t pos = 0;
    explicit DelayLine(size_t length) : buffer(length, 0.0f) {}
    float Read() const { return buffer[pos]; }
    void Write(float v)
    {
        buffer[pos] = v;
        if (++pos == buffer.size())
            pos = 0;
    }
};

struct Allpass
{
    DelayLine line;
    float gain;
    Allpass(size_t length, float g) : line(length), gain(g) {}
    // Feeds back the delayed value and feeds forward its scaled negation, which smears transients
    // in time while keeping a flat magnitude response.
    float Process(float x)
    {
        const float delayed = line.Read();
        const float v = x + gain * delayed;
        line.Write(v);
        return delayed - gain * v;
    }
};

// One biquad section in direct form I, in double precision: the K-weighting shelf sits at low
// frequencies relative to the rate, where single precision drifts.
struct Biquad
{
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Process(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two K-weighting stages of the loudness measure, derived for the piece's rate.
void KWeighting(Biquad& shelf, Biquad& highPass)
{
    {
        // High-frequency shelf of the weighting, rebuilt from analogue parameters through the
        // bilinear-transform tangent so it fits this sample rate.
        const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(std::numbers::pi * f0 / sampleRate);
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / q + k * k) / a0;
    }
    {
        // Second stage is a second-order high-pass whose numerator is 1, -2, 1; only the pole
        // coefficients depend on the rate.
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / sampleRate);
        const double a0 = 1.0 + k / q + k * k;
        highPass.b0 = 1.0;
        highPass.b1 = -2.0;
        highPass.b2 = 1.0;
        highPass.a1 = 2.0 * (k * k - 1.0) / a0;
        highPass.a2 = (1.0 - k / q + k * k) / a0;
    }
}

} // namespace

void Reverb(const Stereo& in, Stereo& out, float seconds, float damping, float level)
{
    // Eight lines of distinct lengths, from about 32 ms to 66 ms at 44.1 kHz.
    constexpr int lines = 8;
    const size_t lengths[lines] = {1433, 1601, 1867, 2053, 2251, 2399, 2617, 2897};
    std::vector<DelayLine> fdn;
    float decay[lines];
    float lowState[lines] = {};
    for (int i = 0; i < lines; ++i)
    {
        fdn.emplace_back(lengths[i]);
        // Per-line gain for a 60 dB fall over `seconds`: a line of L samples is passed
        // seconds*rate/L times, each time scaled by 10^(-3L/(rate*seconds)); 1433 samples with
        // seconds = 2 gives about 0.89 per pass.
        decay[i] = std::pow(10.0f, -3.0f * static_cast<float>(lengths[i] / sampleRate) / seconds);
    }
    DelayLine preDelay(ToSample(0.025));
    Allpass diffusers[4] = {{142, 0.62f}, {107, 0.62f}, {379, 0.6f}, {277, 0.6f}};
    const size_t frames = std::min(in.Frames(), out.Frames());
    for (size_t n = 0; n < frames; ++n)
    {
        // The reverb is fed a mono sum; the stereo image comes only from the two output tap
        // patterns.
        const float dry = 0.5f * (in.l[n] + in.r[n]);
        float x = preDelay.Read();
        preDelay.Write(dry);
        for (Allpass& a : diffusers)
            x = a.Process(x);

        float s[lines];
        for (int i = 0; i < lines; ++i)
        {
            // One-pole low-pass inside each loop: damping 0 passes the line straight through, and
            // values nearer 1 darken every recirculation more.
            lowState[i] += (1.0f - damping) * (fdn[i].Read() - lowState[i]);
            s[i] = lowState[i] * decay[i];
        }
        // Two orthogonal sign patterns give two decorrelated outputs.
        out.l[n] += level * (s[0] - s[1] + s[2] - s[3] + s[4] - s[5] + s[6] - s[7]) * 0.35f;
        out.r[n] += level * (s[0] + s[1] - s[2] - s[3] + s[4] + s[5] - s[6] - s[7]) * 0.35f;

        // Fast Hadamard mix: lossless, so the decay is set by the per-line gains alone.
        for (int h = 1; h < lines; h <<= 1)
            for (int i = 0; i < lines; i += h << 1)
                for (int j = i; j < i + h; ++j)
                {
                    const float a = s[j], b = s[j + h];
                    s[j] = a + b;
                    s[j + h] = a - b;
                }
        // Scaling by 1/sqrt(8) turns the unnormalised butterfly into an orthonormal mix, so
        // recirculating energy is preserved.
        const float norm = 1.0f / std::sqrt(static_cast<float>(lines));
        for (int i = 0; i < lines; ++i)
            fdn[i].Write(s[i] * norm + ((i & 1) ? -x : x) * 0.5f);
    }
}

void PingPongDelay(const Stereo& in, Stereo& out, double delaySeconds, float feedback, float level)
{
    // Both lines use the same delay. The dry mono sum enters only the left line, and the right
    // line hears only the left's filtered output, so repeats alternate left, right, left.
    DelayLine left(ToSample(delaySeconds)), right(ToSample(delaySeconds));
    float toneL = 0.0f, toneR = 0.0f;
    const size_t frames = std::min(in.Frames(), out.Frames());
    for (size_t n = 0; n < frames; ++n)
    {
        const float l = left.Read(), r = right.Read();
        out.l[n] += l * level;
        out.r[n] += r * level;
        // Each repeat loses some top end, like tape.
        toneL += 0.45f * (l - toneL);
        toneR += 0.45f * (r - toneR);
        left.Write(0.5f * (in.l[n] + in.r[n]) + feedback * toneR);
        right.Write(feedback * toneL);
    }
}

void AddDuck(std::vector<float>& gains, double time, float depth, float recovery)
{
    // Builds a 4 ms linear dip to full depth, then an exponential recovery lasting five time
    // constants; each call multiplies, so overlapping ducks compound rather than replace.
    const int64_t first = ToSample(time);
    const int64_t attack = ToSample(0.004);
    const int64_t length = ToSample(recovery * 5.0);
    for (int64_t n = 0; n < length; ++n)
    {
        const int64_t i = first + n;
        // Samples before the start or past the end of the array are skipped, so a duck near either
        // edge is only partly applied.
        if (i < 0 || i >= static_cast<int64_t>(gains.size()))
            continue;
        const float t = static_cast<float>(n / sampleRate);
        const float dip = n < attack ? static_cast<float>(n) / static_cast<float>(attack)
                                     : std::exp(-(t - 0.004f) / recovery);
        gains[i] *= 1.0f - depth * dip;
    }
}

void ApplyGains(Stereo& track, const std::vector<float>& gains)
{
    // Only the overlap of track and gains is scaled; frames beyond the gain array keep their
    // level.
    const size_t frames = std::min(track.Frames(), gains.size());
    for (size_t n = 0; n < frames; ++n)
    {
        track.l[n] *= gains[n];
        track.r[n] *= gains[n];
    }
}

double IntegratedLoudness(const Stereo& track)
{
    // Each channel needs its own filter pair because the biquads carry history.
    Biquad shelf[2], high[2];
    KWeighting(shelf[0], high[0]);
    KWeighting(shelf[1], high[1]);
    // Energy is collected in 100 ms steps; a partial final step is dropped.
    const size_t step = static_cast<size_t>(ToSample(0.1));
    std::vector<double> stepEnergy; // mean square of each 100 ms step, both channels summed
    double sum = 0.0;
    size_t inStep = 0;
    for (size_t n = 0; n < track.Frames(); ++n)
    {
        const double l = high[0].Process(shelf[0].Process(track.l[n]));
        const double r = high[1].Process(shelf[1].Process(track.r[n]));
        sum += l * l + r * r;
        if (++inStep == step)
        {
            stepEnergy.push_back(sum / static_cast<double>(step));
            sum = 0.0;
            inStep = 0;
        }
    }
    // 400 ms blocks overlapping by 75 %: four consecutive steps each.
    std::vector<double> blocks;
    // Block i averages steps i-3 to i. A track shorter than 400 ms yields no blocks, the gated
    // means fall back to zero, and the floor turns that into about -200.7.
    for (size_t i = 3; i < stepEnergy.size(); ++i)
        blocks.push_back(0.25 * (stepEnergy[i] + stepEnergy[i - 1] + stepEnergy[i - 2] + stepEnergy[i - 3]));
    // Loudness of a mean-square energy, with 1e-20 as a floor so silence never takes the log of
    // zero.
    auto loudness = [](double energy) { return -0.691 + 10.0 * std::log10(std::max(energy, 1e-20)); };
    auto gatedMean = [&](double gate)
    {
        double total = 0.0;
        size_t count = 0;
        for (double b : blocks)
            if (loudness(b) > gate)
            {
                total += b;
                ++count;
            }
        return count ? total / static_cast<double>(count) : 0.0;
    };
    // First averages the blocks above the absolute -70 gate, then measures the blocks louder than
    // 10 below that average's loudness.
    const double ungated = gatedMean(-70.0);
    return loudness(gatedMean(loudness(ungated) - 10.0));
}

void Limit(Stereo& track, float ceiling)
{
    const size_t frames = track.Frames();
    // The look-ahead window is 5 ms, about 220 samples.
    const size_t window = static_cast<size_t>(ToSample(0.005));
    std::vector<float> need(frames);
    for (size_t n = 0; n < frames; ++n)
    {
        const float peak = std::max(std::fabs(track.l[n]), std::fabs(track.r[n]));
        // The gain each sample needs to sit at the ceiling: a peak of 1.25 under a ceiling of 1
        // needs 0.8.
        need[n] = peak > ceiling ? ceiling / peak : 1.0f;
    }
    // Minimum of the next `window` samples (monotonic queue), then a release that only rises slowly.
    std::vector<float> held(frames);
    std::deque<size_t> queue;
    size_t next = 0;
    for (size_t n = 0; n < frames; ++n)
    {
        // Monotonic deque: an index whose need is no smaller than a newer one's can never again be
        // the window minimum, so it is dropped. The front then holds the minimum over the window
        // starting at n.
        while (next < frames && next < n + window)
        {
            while (!queue.empty() && need[queue.back()] >= need[next])
                queue.pop_back();
            queue.push_back(next++);
        }
        while (queue.front() < n)
            queue.pop_front();
        held[n] = need[queue.front()];
    }
    // Per-sample coefficient for a 150 ms time constant; the gain falls at once to the held value
    // but climbs back only at this rate.
    const float release = 1.0f - std::exp(-1.0f / static_cast<float>(0.15 * sampleRate));
    float g = 1.0f;
    for (size_t n = 0; n < frames; ++n)
    {
        g = held[n] < g ? held[n] : g + (held[n] - g) * release;
        held[n] = g;
    }
    // A moving average as long as the look-ahead: smooth, and still at or below what each peak needs.
    double running = 0.0;
    // Averages the last `window` held gains, or fewer at the very start; the min with 1 keeps the
    // limiter from ever boosting.
    for (size_t n = 0; n < frames; ++n)
    {
        running += held[n];
        if (n >= window)
            running -= held[n - window];
        const size_t span = std::min(n + 1, window);
        const float gain = std::min(1.0f, static_cast<float>(running / static_cast<double>(span)));
        track.l[n] *= gain;
        track.r[n] *= gain;
    }
}

void Shelf(Stereo& track, double hz, float belowDb, float aboveDb)
{
    // The band path gets the geometric mean of the two gains; with belowDb 0 and aboveDb -6, the
    // middle gain is about -3 dB.
    const float below = std::pow(10.0f, belowDb / 20.0f), above = std::pow(10.0f, aboveDb / 20.0f);
    const float middle = std::sqrt(below * above);
    for (std::vector<float>* channel : {&track.l, &track.r})
    {
        Svf f;
        f.Set(hz, 0.7071);
        for (float& x : *channel)
        {
            f.Process(x);
            // The filter's outputs satisfy x = low + k*band + high, so equal gains pass the signal
            // unchanged and unequal ones tilt the two sides of the corner.
            x = below * f.low + middle * f.k * f.band + above * f.high;
        }
    }
}

void HighPass(Stereo& track, double hz)
{
    Svf l, r;
    // Q of 0.7, close to a maximally flat response; each channel has its own filter state.
    l.Set(hz, 0.7);
    r.Set(hz, 0.7);
    for (size_t n = 0; n < track.Frames(); ++n)
    {
        track.l[n] = l.High(track.l[n]);
        track.r[n] = r.High(track.r[n]);
    }
}

} // namespace QuillonGL::Music
