/*
 * Renders single notes and hits additively into a Stereo buffer at a start time in seconds.
 * Sustained voices are built from the shared oscillators, filters and envelopes, and percussion
 * and effects from noise, sines and decay curves. Every function first calls Span to clip its
 * extent to the buffer and returns without writing if nothing lands inside; it then loops over the
 * covered samples, adding into out. Moving filter cutoffs are refreshed every controlRate samples.
 * Randomness comes only from seeded Rng streams, so a given call always writes the same samples.
 */
#include "Instruments.h"

#include <algorithm>

namespace QuillonGL::Music
{
namespace
{

// The range of samples [first, last) a sound starting at `start` and lasting `frames` covers in `out`.
bool Span(const Stereo& out, double start, int64_t frames, int64_t& first, int64_t& count)
{
    // count is clipped to the frames left after first. A start past the end makes count
    // non-positive, and any negative start fails too, so a sound beginning before zero is dropped
    // entirely rather than trimmed.
    first = ToSample(start);
    count = std::min<int64_t>(frames, static_cast<int64_t>(out.Frames()) - first);
    return first >= 0 && count > 0;
}

// Filter coefficients cost a tangent; refreshing them every few samples is inaudible.
constexpr int controlRate = 16;

// Gain over the last 5 ms of a fixed-length hit, so a tail cut at its end never clicks.
float TailFade(int64_t n, int64_t count)
{
    // 220 samples is about 5 ms at 44.1 kHz; the gain falls linearly to 1/220 on the last sample.
    const int64_t fade = 220;
    return n + fade > count ? static_cast<float>(count - n) / static_cast<float>(fade) : 1.0f;
}

} // namespace

void Pad(Stereo& out, double start, double length, std::span<const int> pitches, float level,
         float brightness, float highPass)
{
    // Slow 1.2 s attack and long 2.2 s release; the rendered span covers the gate plus the
    // release.
    const Envelope env{1.2f, 3.0f, 0.85f, 2.2f};
    const int64_t gate = ToSample(length);
    int64_t first, count;
    if (!Span(out, start, env.Length(gate), first, count))
        return;
    // Dividing by the square root of the note count keeps a chord's combined level steady: in a
    // four-note chord, each note gets half of level.
    const float perNote = level / std::sqrt(static_cast<float>(pitches.size()));
    uint32_t seed = 17;
    for (int pitch : pitches)
    {
        // The seed accumulates across pitches, so starting phases depend on every earlier note of
        // the chord and on their order.
        Rng rng(seed += 7919 * static_cast<uint32_t>(pitch));
        // Four detuned saws, two per side, give the width; the same filter shape on both sides.
        const double detune[4] = {-9.0, 4.0, -3.0, 10.0};
        SawOsc osc[4];
        for (int i = 0; i < 4; ++i)
        {
            osc[i].SetHz(NoteHz(pitch) * Cents(detune[i]));
            osc[i].phase = rng.Unit();
        }
        Svf lowL, lowR, hpL, hpR, hpL2, hpR2;
        const double base = NoteHz(pitch);
        for (int64_t n = 0; n < count; ++n)
        {
            if (n % controlRate == 0)
            {
                const float t = static_cast<float>(n / sampleRate);
                // The filter opens over the first seconds and breathes slowly after.
                const float open = 1.0f - std::exp(-t / 1.5f);
                // Cutoff scales with the note: at brightness 1 it rises from 3.5 times the
                // fundamental toward 9.5 times, with a slow 15 % sway.
                const double cutoff =
                    base * (1.5 + brightness * (2.0 + 6.0 * open) * (1.0 + 0.15 * std::sin(0.9 * t)));
                lowL.Set(cutoff, 0.8);
                // The right filter sits 3 % higher so the two sides are not identical.
                lowR.Set(cutoff * 1.03, 0.8);
                // High-pass coefficients never change, so they are set once at the first sample;
                // two cascaded stages give a steeper slope.
                if (n == 0 && highPass > 0.0f)
                {
                    hpL.Set(highPass, 0.7);
                    hpR.Set(highPass, 0.7);
                    hpL2.Set(highPass, 0.7);
                    hpR2.Set(highPass, 0.7);
                }
            }
            const float e = env.At(n, gate) * perNote;
            // Oscillators 0 and 1 feed the left channel, and 2 and 3 the right.
            float l = lowL.Low(osc[0].Next() + 0.7f * osc[1].Next());
            float r = lowR.Low(osc[2].Next() + 0.7f * osc[3].Next());
            if (highPass > 0.0f)
            {
                l = hpL2.High(hpL.High(l));
                r = hpR2.High(hpR.High(r));
            }
            out.l[first + n] += l * e;
            out.r[first + n] += r * e;
        }
    }
}

void Bass(Stereo& out, double start, double length, int pitch, float level, float cutoff, float envDepth,
          float release)
{
    const Envelope amp{0.004f, 0.6f, 0.8f, release};
    const int64_t gate = ToSample(length);
    int64_t first, count;
    if (!Span(out, start, amp.Length(gate), first, count))
        return;
    // A rising saw's fundamental is an inverted sine: subtracting it reinforces the sine.
    SawOsc saw;
    SineOsc sine;
    saw.SetHz(NoteHz(pitch));
    sine.SetHz(NoteHz(pitch));
    Svf low;
    for (int64_t n = 0; n < count; ++n)
    {
        if (n % controlRate == 0)
        {
            const float t = static_cast<float>(n / sampleRate);
            // Filter envelope: the cutoff starts at cutoff*(1 + envDepth) and falls back to cutoff
            // with a 90 ms time constant.
            low.Set(cutoff * (1.0f + envDepth * std::exp(-t / 0.09f)), 1.1);
        }
        const float s = 0.8f * sine.Next() - low.Low(0.55f * saw.Next());
        // tanh soft-clips the sum, so loud notes round off instead of exceeding level.
        const float v = std::tanh(1.3f * s) * amp.At(n, gate) * level;
        out.l[first + n] += v;
        out.r[first + n] += v;
    }
}

void Pluck(Stereo& out, double start, double length, int pitch, float level, float pan, float cutoff,
           float decay)
{
    // Zero sustain lets the note die away even while gated; the release is only 80 ms.
    const Envelope amp{0.002f, decay, 0.0f, 0.08f};
    const int64_t gate = ToSample(length);
    int64_t first, count;
    if (!Span(out, start, amp.Length(gate), first, count))
        return;
    SawOsc a, b;
    // A square and a saw detuned 6 cents either side; b starts at another phase so the two do not
    // begin in step.
    a.SetHz(NoteHz(pitch) * Cents(-6));
    b.SetHz(NoteHz(pitch) * Cents(6));
    b.phase = 0.37f;
    Svf low;
    float gl, gr;
    PanGains(pan, gl, gr);
    for (int64_t n = 0; n < count; ++n)
    {
        if (n % controlRate == 0)
        {
            const float t = static_cast<float>(n / sampleRate);
            // The cutoff never falls below the fundamental; the extra part decays with a time
            // constant of 35 % of decay.
            low.Set(NoteHz(pitch) + cutoff * std::exp(-t / (0.35f * decay)), 1.4);
        }
        const float v = low.Low(0.5f * (a.NextSquare() + b.Next())) * amp.At(n, gate) * level;
        out.l[first + n] += v * gl;
        out.r[first + n] += v * gr;
    }
}

void Lead(Stereo& out, double start, double length, int pitch, float level, float pan, float cutoff)
{
    const Envelope amp{0.01f, 0.5f, 0.7f, 0.25f};
    const int64_t gate = ToSample(length);
    int64_t first, count;
    if (!Span(out, start, amp.Length(gate), first, count))
        return;
    // One saw and the sine sit exactly on the pitch so the fundamental never beats away; a quieter
    // detuned saw adds the movement.
    SawOsc a, b;
    b.phase = 0.2f;
    SineOsc sine;
    Svf low;
    float gl, gr;
    PanGains(pan, gl, gr);
    const double hz = NoteHz(pitch);
    for (int64_t n = 0; n < count; ++n)
    {
        if (n % controlRate == 0)
        {
            const float t = static_cast<float>(n / sampleRate);
            // Vibrato only after the note has spoken, as a player would.
            const float depth = std::clamp((t - 0.25f) / 0.4f, 0.0f, 1.0f) * 12.0f;
            const double bend = Cents(depth * std::sin(twoPi * 5.2f * t));
            a.SetHz(hz * bend);
            b.SetHz(hz * bend * Cents(8));
            sine.SetHz(hz * bend);
            // Cutoff falls from 1.5*hz + cutoff toward 1.5*hz + 0.4*cutoff with a 300 ms time
            // constant.
            low.Set(hz * 1.5 + cutoff * (0.4 + 0.6 * std::exp(-t / 0.3f)), 1.2);
        }
        const float v =
            (0.35f * sine.Next() - low.Low(0.6f * a.Next() + 0.25f * b.Next())) * amp.At(n, gate) * level;
        out.l[first + n] += v * gl;
        out.r[first + n] += v * gr;
    }
}

void Bell(Stereo& out, double start, int pitch, float level, float pan, float decay)
{
    const Envelope amp{0.002f, decay, 0.0f, 0.1f};
    // The gate equals the decay, and with zero sustain the decay stage shapes the whole ring.
    const int64_t gate = ToSample(decay);
    int64_t first, count;
    if (!Span(out, start, amp.Length(gate), first, count))
        return;
    SineOsc carrier, modulator, partial;
    const double hz = NoteHz(pitch);
    carrier.SetHz(hz);
    // Ratios of 3.5 and 4.2 are not whole numbers, which keeps the partials inharmonic.
    modulator.SetHz(hz * 3.5);
    partial.SetHz(hz * 4.2);
    float gl, gr;
    PanGains(pan, gl, gr);
    for (int64_t n = 0; n < count; ++n)
    {
        const float t = static_cast<float>(n / sampleRate);
        // The modulation index starts at 2.35 and settles to 0.15 within a few tenths of a second,
        // so the strike is bright and the tail nearly pure.
        const float index = 2.2f * std::exp(-t / 0.06f) + 0.15f;
        const float m = modulator.Next() * index;
        // Phase modulation of the carrier: add the modulator to the carrier's phase.
        const float c = std::sin(twoPi * static_cast<float>(carrier.phase) + m);
        // The return value is discarded; the call only advances the carrier's phase.
        carrier.Next();
        const float p = partial.Next() * 0.25f * std::exp(-t / 0.15f);
        const float v = (c + p) * amp.At(n, gate) * level;
        out.l[first + n] += v * gl;
        out.r[first + n] += v * gr;
    }
}

void Drone(Stereo& out, double start, double length, int pitch, float level)
{
    const Envelope amp{0.6f, 1.0f, 1.0f, 0.8f};
    const int64_t gate = ToSample(length);
    int64_t first, count;
    if (!Span(out, start, amp.Length(gate), first, count))
        return;
    SawOsc saw;
    SineOsc sine;
    saw.SetHz(NoteHz(pitch));
    sine.SetHz(NoteHz(pitch));
    Svf low;
    // The filter sits at three times the pitch and never moves, so it is set once.
    low.Set(NoteHz(pitch) * 3.0, 0.9);
    for (int64_t n = 0; n < count; ++n)
    {
        const float v = (0.8f * sine.Next() - 0.35f * low.Low(saw.Next())) * amp.At(n, gate) * level;
        out.l[first + n] += v;
        out.r[first + n] += v;
    }
}

void Kick(Stereo& out, double start, float level)
{
    // Fixed 0.9 s length. Because the pitch sweeps, it is integrated into phase sample by sample.
    const int64_t frames = ToSample(0.9);
    int64_t first, count;
    if (!Span(out, start, frames, first, count))
        return;
    double phase = 0.0;
    Rng rng(1234);
    Svf click;
    click.Set(3000.0, 0.7);
    for (int64_t n = 0; n < count; ++n)
    {
        const double t = n / sampleRate;
        // Pitch drops from a punchy knock to a low tail that still sits in the bass band.
        const double hz = 47.0 + 120.0 * std::exp(-t / 0.03) + 25.0 * std::exp(-t / 0.12);
        phase += hz / sampleRate;
        // A 1.5 ms linear fade-in stops the sine from starting with a click.
        const float attack = static_cast<float>(std::min(1.0, t / 0.0015));
        const float body = std::sin(twoPi * static_cast<float>(phase - std::floor(phase))) * attack *
                           static_cast<float>(std::exp(-t / 0.28));
        // High-passed noise with a 4 ms decay gives the beater click; the fixed seed makes every
        // kick identical.
        const float tick = click.High(rng.Next()) * static_cast<float>(std::exp(-t / 0.004)) * 0.5f;
        // The last 400 samples fade linearly to zero so a clipped tail does not click.
        const float fade = n > count - 400 ? static_cast<float>(count - n) / 400.0f : 1.0f;
        const float v = std::tanh(1.6f * body + tick) * level * fade;
        out.l[first + n] += v;
        out.r[first + n] += v;
    }
}

void Snare(Stereo& out, double start, float level, float pan, uint32_t seed)
{
    const int64_t frames = ToSample(0.6);
    int64_t first, count;
    if (!Span(out, start, frames, first, count))
        return;
    Rng rng(seed);
    SineOsc body;
    body.SetHz(190.0);
    Svf band, high;
    band.Set(2400.0, 0.6);
    high.Set(700.0, 0.7);
    float gl, gr;
    PanGains(pan, gl, gr);
    for (int64_t n = 0; n < count; ++n)
    {
        const float t = static_cast<float>(n / sampleRate);
        const float attack = std::min(1.0f, t / 0.001f);
        // Noise band-passed around 2.4 kHz plus some broadband noise, then high-passed at 700 Hz
        // to keep it above the 190 Hz body.
        const float noise = high.High(band.Band(rng.Next()) * 2.0f + 0.3f * rng.Next());
        // The body decays with a 50 ms time constant and the noise with 110 ms.
        const float v = (0.6f * body.Next() * std::exp(-t / 0.05f) + 0.9f * noise * std::exp(-t / 0.11f)) *
                        attack * level * TailFade(n, count);
        out.l[first + n] += v * gl;
        out.r[first + n] += v * gr;
    }
}

void Hat(Stereo& out, double start, float level, float pan, float decay, uint32_t seed)
{
    // The span is seven decay time constants, so the level has fallen to e^-7, under 0.1 %, by the
    // end.
    const int64_t frames = ToSample(decay * 7.0);
    int64_t first, count;
    if (!Span(out, start, frames, first, count))
        return;
    Rng rng(seed);
    Svf high, band;
    high.Set(7000.0, 0.7);
    band.Set(10500.0, 1.2);
    float gl, gr;
    PanGains(pan, gl, gr);
    for (int64_t n = 0; n < count; ++n)
    {
        const float t = static_cast<float>(n / sampleRate);
        const float attack = std::min(1.0f, t / 0.0008f);
        const float x = rng.Next();
        const float v = (high.High(x) + 0.6f * band.Band(x)) * std::exp(-t / decay) * attack * level;
        out.l[first + n] += v * gl;
        out.r[first + n] += v * gr;
    }
}

void Crash(Stereo& out, double start, float level, uint32_t seed)
{
    const int64_t frames = ToSample(4.0);
    int64_t first, count;
    if (!Span(out, start, frames, first, count))
        return;
    // Independent noise streams and slightly different filter corners on each side give width.
    Rng rl(seed), rr(seed * 31 + 7);
    Svf hl, hr;
    hl.Set(4500.0, 0.7);
    hr.Set(4700.0, 0.7);
    for (int64_t n = 0; n < count; ++n)
    {
        const float t = static_cast<float>(n / sampleRate);
        // Two decays are summed: 60 % fades with a 0.15 s time constant and 40 % lingers with 1.1
        // s.
        const float e = std::min(1.0f, t / 0.002f) *
                        (0.6f * std::exp(-t / 0.15f) + 0.4f * std::exp(-t / 1.1f)) * TailFade(n, count);
        out.l[first + n] += hl.High(rl.Next()) * e * level;
        out.r[first + n] += hr.High(rr.Next()) * e * level;
    }
}

void Riser(Stereo& out, double start, double length, float level, uint32_t seed)
{
    const int64_t frames = ToSample(length);
    int64_t first, count;
    if (!Span(out, start, frames, first, count))
        return;
    Rng rl(seed), rr(seed ^ 0x5bd1e995u);
    Svf bl, br;
    for (int64_t n = 0; n < count; ++n)
    {
        // x is the fraction of the full length, not of the clipped count, so a riser cut by the
        // buffer's end stops partway up its curve.
        const float x = static_cast<float>(n) / static_cast<float>(frames);
        if (n % controlRate == 0)
        {
            // The band centre sweeps exponentially from 300 Hz toward 9 kHz (300*30) over the
            // rise.
            const double hz = 300.0 * std::pow(30.0, x);
            bl.Set(hz, 2.5);
            br.Set(hz * 1.07, 2.5);
        }
        // Quiet for most of the rise, then swelling; a short fade at the very end avoids a cut.
        const float tail = std::min(1.0f, static_cast<float>(frames - n) / 300.0f);
        // Squared ramp: halfway through, the level is a quarter of level.
        const float e = x * x * level * tail;
        out.l[first + n] += bl.Band(rl.Next()) * e;
        out.r[first + n] += br.Band(rr.Next()) * e;
    }
}

void Impact(Stereo& out, double start, float level, uint32_t seed)
{
    const int64_t frames = ToSample(5.0);
    int64_t first, count;
    if (!Span(out, start, frames, first, count))
        return;
    Rng rl(seed), rr(seed * 2654435761u);
    Svf nl, nr;
    double phase = 0.0;
    for (int64_t n = 0; n < count; ++n)
    {
        const double t = n / sampleRate;
        if (n % controlRate == 0)
        {
            // The noise low-pass closes from 6.2 kHz toward 200 Hz with a 250 ms time constant.
            const double hz = 200.0 + 6000.0 * std::exp(-t / 0.25);
            nl.Set(hz, 0.7);
            nr.Set(hz * 1.1, 0.7);
        }
        // The boom's pitch sweeps from 126 Hz down to 36 Hz with a 50 ms time constant.
        const double hz = 36.0 + 90.0 * std::exp(-t / 0.05);
        phase += hz / sampleRate;
        const float attack = static_cast<float>(std::min(1.0, t / 0.001));
        const float boom = std::sin(twoPi * static_cast<float>(phase - std::floor(phase))) *
                           static_cast<float>(std::exp(-t / 1.3)) * attack;
        // A 2000-sample fade, about 45 ms, closes the 5 s span.
        const float fade = n > count - 2000 ? static_cast<float>(count - n) / 2000.0f : 1.0f;
        const float noiseEnv = static_cast<float>(std::exp(-t / 0.5)) * attack;
        // tanh with a drive of 1.8 rounds off the boom's peaks, and 0.9 scales it back down.
        const float b = std::tanh(1.8f * boom) * 0.9f;
        out.l[first + n] += (b + 0.6f * nl.Low(rl.Next()) * noiseEnv) * level * fade;
        out.r[first + n] += (b + 0.6f * nr.Low(rr.Next()) * noiseEnv) * level * fade;
    }
}

} // namespace QuillonGL::Music
