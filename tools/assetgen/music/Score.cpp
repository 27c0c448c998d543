#include "Score.h"

#include "BeatGrid.h"
#include "Effects.h"
#include "Instruments.h"
#include "music/MusicStream.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace QuillonGL::Music
{
namespace
{

constexpr double step = Timing::beat / 4.0; // a sixteenth note

// A chord: the bass root and four upper tones voiced around middle C.
struct Chord
{
    int root;
    std::array<int, 4> tones;
    bool operator==(const Chord&) const = default;
    std::array<int, 4> Up(int semitones) const
    {
        std::array<int, 4> out = tones;
        for (int& t : out)
            t += semitones;
        return out;
    }
};

// Every voicing keeps C4 (or C an octave up) so a steady 258 Hz line never clashes with the harmony.
constexpr Chord Fm9{41, {56, 60, 63, 67}};
constexpr Chord Db9{37, {56, 60, 63, 65}};
constexpr Chord Ab9{44, {55, 60, 63, 70}};
constexpr Chord Eb6{39, {58, 60, 63, 67}};
constexpr Chord Bb7{46, {56, 58, 62, 65}};
constexpr Chord Bbm9{46, {56, 60, 61, 65}};
constexpr Chord C7sus{36, {58, 60, 65, 67}};
constexpr Chord C7b9{36, {58, 61, 64, 67}};

// A note on the sixteenth grid of a bar.
struct Step
{
    int pos, len, pitch;
};

struct Mix
{
    Stereo drums, bass, pad, keys, lead, bells, pedal, fx;
    std::vector<float> duck; // the kick's pumping, applied to bass, pads and keys
    uint32_t seed = 1;

    explicit Mix(size_t frames)
        : drums(frames), bass(frames), pad(frames), keys(frames), lead(frames), bells(frames), pedal(frames),
          fx(frames), duck(frames, 1.0f)
    {
    }
    uint32_t Seed() { return seed = seed * 1664525u + 1013904223u; }
    void KickAt(double t, float level, float duckDepth = 0.55f)
    {
        Kick(drums, t, level);
        AddDuck(duck, t, duckDepth, 0.11f);
    }
    void SnareAt(double t, float level, float pan = 0.05f) { Snare(drums, t, level, pan, Seed()); }
    void HatAt(double t, float level, float decay = 0.035f, float pan = 0.3f)
    {
        Hat(drums, t, level, pan, decay, Seed());
    }
};

uint16_t Mask(std::initializer_list<int> positions)
{
    uint16_t m = 0;
    for (int p : positions)
        m |= static_cast<uint16_t>(1u << p);
    return m;
}

// One bar of drums on the sixteenth grid.
struct DrumBar
{
    // `kick` is for the steps (sixteenths 0 and 8), where the scenes look for the beat; `softKick` for
    // the syncopation between them, kept well under the steps so the steps stay the strongest hits.
    uint16_t kick = 0, softKick = 0, snare = 0, ghost = 0, openHat = 0;
    float hat = 0.0f;   // closed-hat level on every sixteenth (accented on the beats)
    float swing = 0.0f; // seconds the off sixteenths lag
    float level = 1.0f;
};

void PlayDrums(Mix& m, int bar, const DrumBar& p)
{
    static const float accent[4] = {1.0f, 0.45f, 0.75f, 0.5f};
    for (int s = 0; s < 16; ++s)
    {
        const double t = BarTime(bar) + s * step + ((s & 1) ? p.swing : 0.0);
        const uint16_t bit = static_cast<uint16_t>(1u << s);
        if (p.kick & bit)
            m.KickAt(t, 0.72f * p.level);
        else if (p.softKick & bit)
            m.KickAt(t, 0.36f * p.level, 0.25f);
        if (p.snare & bit)
            m.SnareAt(t, 0.5f * p.level);
        if (p.ghost & bit)
            m.SnareAt(t, 0.1f * p.level, -0.25f);
        if (p.openHat & bit)
            m.HatAt(t, p.hat * 0.9f * p.level, 0.13f, -0.25f);
        else if (p.hat > 0.0f)
            m.HatAt(t, p.hat * accent[s & 3] * p.level, 0.03f, (s & 2) ? 0.35f : 0.2f);
    }
}

void SnareRoll(Mix& m, double from, double to, double spacing, float startLevel, float endLevel)
{
    for (double t = from; t < to - 1e-6; t += spacing)
    {
        const float x = static_cast<float>((t - from) / (to - from));
        m.SnareAt(t, startLevel + (endLevel - startLevel) * x * x, 0.1f * std::sin(40.0f * x));
    }
}

// Pads for a list of per-bar chords; a chord held over several bars is played once, not re-attacked.
void PadBars(Mix& m, int firstBar, std::initializer_list<Chord> chords, float level, float brightness,
             int octave = 0, float highPass = 0.0f)
{
    const Chord* c = chords.begin();
    const int count = static_cast<int>(chords.size());
    for (int i = 0; i < count;)
    {
        int j = i + 1;
        while (j < count && c[j] == c[i])
            ++j;
        const std::array<int, 4> tones = c[i].Up(12 * octave);
        Pad(m.pad, BarTime(firstBar + i) - 0.05, (j - i) * 4 * Timing::beat, tones, level, brightness,
            highPass);
        i = j;
    }
}

// Eighth-note octave bass on the chord root, the figure that makes the bass band pulse with the beat.
void OctaveBass(Mix& m, int bar, int root, float level, float cutoff, bool pickups)
{
    for (int e = 0; e < 8; ++e)
    {
        const double t = BarTime(bar) + e * 2 * step;
        // The roots on the steps lead; the ones between stay under them, so the steps are the bass band's
        // strongest hits.
        const float accent = (e % 4 == 0) ? 1.0f : (e % 2 == 0 ? 0.65f : 0.75f);
        Bass(m.bass, t, 1.6 * step, root + (e % 2) * 12, level * accent, cutoff, 2.5f);
    }
    if (pickups)
        Bass(m.bass, BarTime(bar) + 15 * step, 0.8 * step, root + 12, level * 0.7f, cutoff, 2.5f);
}

void PlayMelody(Mix& m, int bar, std::initializer_list<Step> notes, float level, int transpose = 0,
                float cutoff = 2400.0f)
{
    for (const Step& n : notes)
        Lead(m.lead, BarTime(bar) + n.pos * step, n.len * step * 0.92, n.pitch + transpose, level, 0.0f,
             cutoff);
}

// The hook, four bars over Fm9 Fm9 Db9 Eb6.
const std::initializer_list<Step> hook[4] = {
    {{0, 3, 72}, {3, 3, 75}, {6, 2, 77}, {8, 4, 79}, {12, 2, 77}, {14, 2, 75}},
    {{0, 6, 72}, {6, 2, 70}, {8, 4, 68}, {12, 2, 67}, {14, 2, 68}},
    {{0, 3, 77}, {3, 3, 75}, {6, 2, 72}, {8, 6, 73}, {14, 2, 72}},
    {{0, 4, 75}, {4, 4, 79}, {8, 6, 82}, {14, 2, 80}},
};

void Intro(Mix& m)
{
    // Before the bass everything sits high and is high-passed: the bass band stays empty until the
    // bass itself enters on beat 6, about four seconds into the show.
    Pad(m.pad, 0.2, BarTime(2) - 0.2, Fm9.Up(12), 0.2f, 0.45f, 320.0f);
    PadBars(m, 2, {Db9, Db9, Fm9, Fm9, Eb6, Eb6}, 0.2f, 0.5f, 1, 320.0f);
    PadBars(m, 8, {Fm9, Fm9, Db9, Db9, Db9, Eb6, C7sus}, 0.2f, 0.6f, 0, 150.0f);

    Rng rng(2024);
    const int sparkle[] = {72, 75, 77, 79, 80, 84, 87};
    for (int bar = 0; bar <= 12; ++bar)
        for (int k = 0; k < 3; ++k)
        {
            const int eighth = static_cast<int>(rng.Unit() * 8.0f);
            const int pitch = sparkle[static_cast<int>(rng.Unit() * 7.0f)];
            Bell(m.bells, BarTime(bar) + eighth * 2 * step, pitch, 0.07f + 0.04f * rng.Unit(),
                 rng.Next() * 0.8f, 2.5f);
        }

    // The bass: a held pedal, then pulsing eighths whose filter opens through the build.
    Drone(m.bass, BeatTime(6), BarTime(8) - BeatTime(6), 41, 0.14f);
    for (int bar = 8; bar <= 13; ++bar)
    {
        const float x = static_cast<float>(bar - 8) / 5.0f;
        for (int e = 0; e < 8; ++e)
        {
            if (bar == 13 && e >= 6)
                break; // the pushes take over from the last beat of bar 13
            const int pitch = (bar >= 10 && e % 2) ? 53 : 41;
            Bass(m.bass, BarTime(bar) + e * 2 * step, 1.7 * step, pitch, 0.22f + 0.12f * x,
                 220.0f + 500.0f * x, 1.5f);
        }
    }

    // Arpeggio from bar 4, growing brighter.
    const Chord perBar[] = {Fm9, Fm9, Eb6, Eb6, Fm9, Fm9, Db9, Db9, Db9, Eb6, C7sus};
    for (int bar = 4; bar <= 14; ++bar)
    {
        const Chord& c = perBar[bar - 4];
        const float x = static_cast<float>(bar - 4) / 10.0f;
        const int order[8] = {0, 1, 2, 3, 2, 1, 3, 2};
        for (int e = 0; e < 8; ++e)
            Pluck(m.keys, BarTime(bar) + e * 2 * step, 1.5 * step, c.tones[order[e]] + 12, 0.07f + 0.06f * x,
                  (e % 2) ? 0.45f : -0.45f, 700.0f + 2600.0f * x, 0.35f);
    }

    // The build: hats from bar 8, kicks from bar 10, a riser and a roll into the fall.
    for (int bar = 8; bar <= 13; ++bar)
    {
        DrumBar d;
        d.hat = 0.025f + 0.012f * static_cast<float>(bar - 8);
        if (bar >= 10)
            d.kick = bar >= 12 ? Mask({0, 4, 8}) : Mask({0, 8});
        d.level = 0.8f;
        PlayDrums(m, bar, d);
    }
    Crash(m.drums, BarTime(8), 0.12f, m.Seed());
    Riser(m.fx, BarTime(12), BarTime(15) - 0.3 - BarTime(12), 0.16f, 77);

    // Strong bass pushes from the last beat of bar 13 (40.5 s of show time) to the drop.
    const double pushes[] = {BarTime(13, 3), BarTime(14, 0),   BarTime(14, 1),
                             BarTime(14, 2), BarTime(14, 2.5), BarTime(14, 3)};
    for (double t : pushes)
    {
        m.KickAt(t, 0.95f, 0.3f);
        Bass(m.bass, t, 0.55 * Timing::beat, 41, 0.5f, 900.0f, 3.0f, 0.08f);
        Bass(m.bass, t, 0.55 * Timing::beat, 53, 0.25f, 900.0f, 3.0f, 0.08f);
    }
    SnareRoll(m, BarTime(14, 0), BarTime(14, 3.5), step, 0.08f, 0.45f);
}

void Falling(Mix& m)
{
    const Chord cycle[4] = {Fm9, Fm9, Db9, Eb6};
    for (int bar = 15; bar <= 29; bar += 4)
        PadBars(m, bar, {Fm9, Fm9, Db9, Eb6}, 0.17f, 0.7f);
    for (int bar = 15; bar <= 29; ++bar)
    {
        const Chord& c = cycle[(bar - 15) % 4];
        OctaveBass(m, bar, c.root, 0.5f, 480.0f, (bar - 15) % 4 == 3);

        DrumBar d;
        d.kick = Mask({0, 8});
        d.softKick = Mask({6, 10});
        d.snare = Mask({4, 12});
        d.ghost = Mask({7, 14});
        d.openHat = Mask({14});
        d.hat = 0.1f;
        if ((bar - 15) % 4 == 3)
            d.softKick |= Mask({13, 15});
        if (bar == 29)
        {
            d.snare = Mask({4, 8, 10, 12, 13, 14, 15});
            d.openHat = 0;
        }
        PlayDrums(m, bar, d);
        if ((bar - 15) % 4 == 0)
            Crash(m.drums, BarTime(bar), bar == 15 ? 0.3f : 0.18f, m.Seed());

        if (bar < 22)
        {
            const int order[8] = {0, 2, 1, 3, 2, 0, 3, 1};
            for (int e = 0; e < 8; ++e)
                Pluck(m.keys, BarTime(bar) + e * 2 * step, 1.2 * step, c.tones[order[e]] + 12, 0.09f,
                      (e % 2) ? 0.5f : -0.5f, 1800.0f, 0.3f);
        }
        else
            PlayMelody(m, bar, hook[(bar - 22) % 4], 0.28f);
    }

    // The break: one hit on the step after the last bar, then only a short riser into the tube.
    const double stop = BarTime(29, 4);
    m.KickAt(stop, 0.9f, 0.3f);
    Crash(m.drums, stop, 0.22f, m.Seed());
    Bass(m.bass, stop, 0.5 * Timing::beat, 39, 0.45f, 700.0f, 2.5f, 0.25f);
    Bass(m.bass, stop, 0.5 * Timing::beat, 51, 0.2f, 700.0f, 2.5f, 0.25f);
    Pad(m.pad, stop, 2.0 * Timing::beat, Eb6.Up(12), 0.12f, 0.9f, 400.0f);
    Riser(m.fx, stop + 0.2, BarTime(Timing::breakBar) - 0.05 - stop - 0.2, 0.22f, 303);
    SnareRoll(m, stop + Timing::beat, BarTime(Timing::breakBar), step / 2, 0.05f, 0.3f);
}

// A slow lead that stays on Eb5 and F5 through the tube and rises to E5 for the tension bar.
const std::initializer_list<Step> tubeLead[8] = {
    {{0, 6, 75}, {6, 2, 77}, {8, 8, 75}}, {{0, 4, 77}, {4, 4, 79}, {8, 8, 77}},
    {{0, 6, 75}, {6, 2, 79}, {8, 8, 77}}, {{0, 4, 75}, {4, 4, 72}, {8, 8, 75}},
    {{0, 6, 77}, {6, 2, 75}, {8, 8, 80}}, {{0, 4, 80}, {4, 4, 79}, {8, 8, 77}},
    {{0, 6, 77}, {6, 2, 75}, {8, 8, 73}}, {{0, 16, 76}},
};

// The sphere meets the floor on the off-beat just after the step at 109.8 s (110.15 s of show time).
double LandingTime()
{
    return BarTime(38, 0.5);
}

void Tube(Mix& m)
{
    const Chord perBar[8] = {Ab9, Ab9, Eb6, Eb6, Fm9, Fm9, Db9, C7b9};
    PadBars(m, 30, {Ab9, Ab9, Eb6, Eb6, Fm9, Fm9, Db9, C7b9}, 0.16f, 0.6f);
    for (int bar = 30; bar <= 37; ++bar)
    {
        const Chord& c = perBar[bar - 30];
        const float rise = bar == 37 ? 1.0f : 0.0f;
        // The bright line: Eb5 and F5 trade places on every beat, the beat's note loud, the other one
        // on the off-beat, with soft chord tones on the sixteenths between.
        for (int s = 0; s < 16; ++s)
        {
            const double t = BarTime(bar) + s * step;
            const int beatIndex = 4 * bar + 3 + s / 4;
            const bool high = (beatIndex % 2) == 1;
            if (s % 4 == 0)
                Pluck(m.keys, t, 1.9 * step, high ? 77 : 75, 0.45f, high ? 0.3f : -0.3f,
                      2600.0f + 2000.0f * rise, 1.4f);
            else if (s % 4 == 2)
                Pluck(m.keys, t, 1.9 * step, high ? 75 : 77, 0.22f, high ? -0.3f : 0.3f,
                      2000.0f + 2000.0f * rise, 1.0f);
            else
                Pluck(m.keys, t, 0.8 * step, c.tones[(s / 2) % 4] + 24, 0.06f, (s % 4 == 1) ? 0.6f : -0.6f,
                      2500.0f, 0.2f);
        }
        PlayMelody(m, bar, tubeLead[bar - 30], 0.3f, 0, 2600.0f);
        if (bar == 37)
            continue;
        Bass(m.bass, BarTime(bar), 5 * step, c.root, 0.42f, 420.0f, 2.0f);
        Bass(m.bass, BarTime(bar) + 6 * step, 2 * step, c.root, 0.3f, 420.0f, 2.0f);
        Bass(m.bass, BarTime(bar) + 10 * step, 1.5 * step, c.root + 12, 0.32f, 420.0f, 2.0f);
        Bass(m.bass, BarTime(bar) + 12 * step, 3 * step, c.root, 0.34f, 420.0f, 2.0f);

        DrumBar d;
        d.kick = Mask({0, 10});
        d.snare = Mask({8});
        d.ghost = Mask({3, 14});
        d.hat = 0.07f;
        d.openHat = Mask({6});
        PlayDrums(m, bar, d);
        if (bar == 30 || bar == 34)
            Crash(m.drums, BarTime(bar), 0.2f, m.Seed());
    }
    // Tension, from the step before the landing scene's cut: the groove drops out, a low C holds, the
    // noise climbs and the roll tightens up to the impact.
    const double hit = LandingTime();
    Bass(m.bass, BarTime(37), hit - 0.2 - BarTime(37), 36, 0.35f, 250.0f, 0.5f, 0.2f);
    Riser(m.fx, BarTime(37), hit - 0.1 - BarTime(37), 0.3f, 91);
    SnareRoll(m, BarTime(37), BarTime(37, 2), step, 0.05f, 0.25f);
    SnareRoll(m, BarTime(37, 2), hit - 0.175, step / 2, 0.25f, 0.45f);
    // The landing scene's first two steps are low hits, the second one lighter so the impact after it
    // stands out.
    m.KickAt(BarTime(37, 2), 0.8f, 0.3f);
    Bass(m.bass, BarTime(37, 2), 0.6 * Timing::beat, 29, 0.4f, 200.0f, 1.0f, 0.2f);
    m.KickAt(BarTime(38), 0.5f, 0.2f);
}

void Opening(Mix& m)
{
    const double hit = LandingTime();
    Impact(m.fx, hit, 0.75f, 4242);
    m.KickAt(hit, 1.0f, 0.0f);
    Crash(m.drums, hit, 0.35f, m.Seed());
    for (int pitch : {53, 56, 60, 65})
        Pluck(m.keys, hit, 6 * step, pitch, 0.14f, 0.0f, 1500.0f, 1.8f);
    Bass(m.bass, hit, 1.2, 29, 0.45f, 160.0f, 1.0f, 0.6f);
    // The aftershock on the next step, then the new groove.
    m.KickAt(BarTime(38, 2), 0.75f, 0.3f);
    Bass(m.bass, BarTime(38, 2), 1.5 * Timing::beat, 29, 0.3f, 200.0f, 1.0f, 0.5f);

    // A new groove: swung, syncopated, with a brighter fourth chord.
    const Chord perBar[7] = {Fm9, Bb7, Fm9, Bb7, Db9, Eb6, C7sus};
    PadBars(m, 39, {Fm9, Bb7, Fm9, Bb7, Db9, Eb6, C7sus}, 0.16f, 0.35f);
    const double swing = 0.03;
    for (int bar = 39; bar <= 45; ++bar)
    {
        const Chord& c = perBar[bar - 39];
        const Step line[6] = {{0, 2, 0}, {3, 1, 0}, {6, 2, 12}, {10, 1, 0}, {11, 2, 7}, {14, 2, 12}};
        for (const Step& s : line)
            Bass(m.bass, BarTime(bar) + s.pos * step + ((s.pos & 1) ? swing : 0.0), s.len * step * 0.8,
                 c.root + s.pitch, s.pos == 0 ? 0.4f : 0.3f, 550.0f, 3.0f);

        DrumBar d;
        d.swing = swing;
        if (bar < 45)
        {
            d.kick = Mask({0, 8});
            d.softKick = Mask({7, 10});
            d.snare = Mask({8});
            d.ghost = Mask({3, 13, 15});
            d.openHat = Mask({14});
            d.hat = 0.08f;
        }
        else
        {
            d.kick = Mask({0, 8});
            d.hat = 0.05f;
        }
        PlayDrums(m, bar, d);
        for (int pos : {2, 10})
            for (int k = 1; k < 4; ++k)
                Pluck(m.keys, BarTime(bar) + pos * step + swing * 0.0, 1.0 * step, c.tones[k] + 12, 0.07f,
                      k == 1 ? -0.4f : (k == 3 ? 0.4f : 0.0f), 2200.0f, 0.22f);
    }
    Riser(m.fx, BarTime(44), BarTime(46) - 0.1 - BarTime(44), 0.2f, 555);
    SnareRoll(m, BarTime(45, 1), BarTime(46), step, 0.1f, 0.45f);
}

void Climb(Mix& m)
{
    // The held C4 that drives the climb's flare: unducked, unmodulated, from before the scene until
    // just after it.
    Drone(m.pedal, BarTime(46) - 0.3, BarTime(58, 1.7) - BarTime(46) + 0.3, 60, 0.16f);

    const Chord cycle[4] = {Fm9, Db9, Ab9, Eb6};
    // Pads an octave up here, so no detuned C4 beats against the held one.
    for (int bar = 46; bar <= 57; bar += 4)
        PadBars(m, bar, {Fm9, Db9, Ab9, Eb6}, 0.2f, 0.8f, 1);
    // The climb's own melody, over one chord per bar.
    const std::initializer_list<Step> melody[4] = {
        {{0, 3, 77}, {3, 3, 79}, {6, 4, 80}, {10, 2, 79}, {12, 2, 77}, {14, 2, 75}},
        {{0, 6, 77}, {6, 2, 75}, {8, 4, 73}, {12, 4, 72}},
        {{0, 3, 75}, {3, 3, 77}, {6, 2, 80}, {8, 6, 84}, {14, 2, 82}},
        {{0, 6, 79}, {6, 2, 82}, {8, 4, 80}, {12, 2, 79}, {14, 2, 75}},
    };
    for (int bar = 46; bar <= 57; ++bar)
    {
        const int i = (bar - 46) % 4;
        const Chord& c = cycle[i];
        OctaveBass(m, bar, c.root, 0.42f, 650.0f, true);

        DrumBar d;
        d.kick = Mask({0, 8});
        d.softKick = Mask({6, 10});
        d.snare = Mask({4, 12});
        d.ghost = Mask({7, 9, 15});
        d.openHat = Mask({2, 6, 10, 14});
        d.hat = 0.1f;
        if (bar == 57)
            d.snare = Mask({4, 8, 10, 12, 13, 14, 15});
        PlayDrums(m, bar, d);
        if (i == 0)
            Crash(m.drums, BarTime(bar), 0.25f, m.Seed());

        // Sparkling sixteenths above everything.
        const int order[4] = {0, 2, 3, 1};
        for (int s = 0; s < 16; ++s)
            Pluck(m.keys, BarTime(bar) + s * step, 0.8 * step, c.tones[order[s % 4]] + 24, 0.05f,
                  (s % 2) ? 0.6f : -0.6f, 3000.0f, 0.15f);

        if (bar >= 50)
            PlayMelody(m, bar, melody[i], 0.28f, 0, 3200.0f);
    }
    // Arrival: one last hit, then the music box.
    m.KickAt(BarTime(58), 0.8f, 0.3f);
    Crash(m.drums, BarTime(58), 0.25f, m.Seed());
}

void Ballerina(Mix& m)
{
    PadBars(m, 58, {Db9, Ab9, Bbm9, C7sus, Fm9, Db9}, 0.14f, 0.25f);
    const Chord perBar[6] = {Db9, Ab9, Bbm9, C7sus, Fm9, Db9};
    const int tune[6][8] = {
        {89, -1, 80, 84, 85, -1, 84, 80}, {87, -1, 84, 80, 82, -1, 84, -1}, {85, -1, 89, -1, 87, 85, 84, -1},
        {84, -1, 82, -1, 79, -1, 76, -1}, {77, 80, 84, 89, 87, 84, 80, 79}, {80, -1, 77, -1, 75, -1, 72, -1},
    };
    const int leftHand[6][4] = {
        {61, 68, 65, 68}, {68, 75, 72, 75}, {70, 77, 73, 77},
        {72, 79, 77, 79}, {65, 72, 68, 72}, {61, 68, 65, 68},
    };
    for (int i = 0; i < 6; ++i)
    {
        const int bar = 58 + i;
        for (int e = 0; e < 8; ++e)
            if (tune[i][e] > 0)
                Bell(m.bells, BarTime(bar) + e * 2 * step, tune[i][e], 0.22f, 0.25f, 1.6f);
        for (int b = 0; b < 4; ++b)
            Bell(m.bells, BarTime(bar, b), leftHand[i][b], 0.12f, -0.35f, 1.2f);
        Drone(m.bass, BarTime(bar), 4 * Timing::beat - 0.3, perBar[i].root + 12, 0.12f);
    }
    // A soft swell in the last bar leads into the ending.
    Riser(m.fx, BarTime(63, 1), BarTime(64) - 0.1 - BarTime(63, 1), 0.1f, 777);
}

void Ending(Mix& m)
{
    PadBars(m, 64, {Fm9, Db9, Ab9, Eb6, Db9, C7sus}, 0.16f, 0.5f);
    Pad(m.pad, BarTime(70), 2.6, Fm9.tones, 0.2f, 0.45f);
    const Chord perBar[6] = {Fm9, Db9, Ab9, Eb6, Db9, C7sus};
    for (int i = 0; i < 6; ++i)
    {
        const int bar = 64 + i;
        Bass(m.bass, BarTime(bar), 3.6 * Timing::beat, perBar[i].root, 0.28f, 260.0f, 1.0f, 0.4f);
        if (i < 5)
        {
            // A slow heartbeat under the returning hook.
            m.KickAt(BarTime(bar), 0.45f, 0.25f);
            m.KickAt(BarTime(bar, 0.5), 0.3f, 0.15f);
            m.KickAt(BarTime(bar, 2), 0.45f, 0.25f);
            m.KickAt(BarTime(bar, 2.5), 0.3f, 0.15f);
            for (int e = 0; e < 8; ++e)
                m.HatAt(BarTime(bar) + e * 2 * step, 0.025f, 0.03f, (e % 2) ? 0.6f : -0.6f);
        }
        if (i < 4)
            for (const Step& n : hook[i])
                Bell(m.bells, BarTime(bar) + n.pos * step, n.pitch + 12, 0.14f, 0.15f, 2.0f);
    }
    Bass(m.bass, BarTime(70), 2.6, 41, 0.25f, 220.0f, 0.5f, 1.2f);
    const int last[] = {65, 68, 72, 75, 79, 84, 89};
    for (int k = 0; k < 7; ++k)
        Bell(m.bells, BarTime(70) + k * 2 * step, last[k], 0.12f, -0.6f + 0.2f * k, 3.0f);
}

void AddInto(Stereo& dst, const Stereo& src, float gain)
{
    for (size_t n = 0; n < dst.Frames(); ++n)
    {
        dst.l[n] += src.l[n] * gain;
        dst.r[n] += src.r[n] * gain;
    }
}

} // namespace

double BeatTime(double b)
{
    static const std::vector<double> halfSteps = ClockGrid(Timing::length).halfSteps;
    const double i = b - Timing::firstClockBeat;
    const size_t last = halfSteps.size() - 1;
    const size_t at = static_cast<size_t>(std::clamp(std::floor(i), 0.0, static_cast<double>(last - 1)));
    const double spacing = halfSteps[at + 1] - halfSteps[at];
    return halfSteps[at] + (i - static_cast<double>(at)) * spacing + MusicStream::showLead;
}

Stereo RenderPiece()
{
    const size_t frames = static_cast<size_t>(ToSample(Timing::length));
    Mix m(frames);
    Intro(m);
    Falling(m);
    Tube(m);
    Opening(m);
    Climb(m);
    Ballerina(m);
    Ending(m);

    ApplyGains(m.bass, m.duck);
    ApplyGains(m.pad, m.duck);
    ApplyGains(m.keys, m.duck);

    Stereo master(frames);
    for (const Stereo* bus : {&m.drums, &m.bass, &m.pad, &m.keys, &m.lead, &m.bells, &m.pedal, &m.fx})
        AddInto(master, *bus, 1.0f);

    Stereo echoSend(frames);
    AddInto(echoSend, m.keys, 0.35f);
    AddInto(echoSend, m.lead, 0.4f);
    AddInto(echoSend, m.bells, 0.45f);
    Stereo echoes(frames);
    PingPongDelay(echoSend, echoes, 3 * step, 0.42f, 1.0f);
    AddInto(master, echoes, 0.6f);

    Stereo reverbSend(frames);
    AddInto(reverbSend, m.pad, 0.5f);
    AddInto(reverbSend, m.keys, 0.45f);
    AddInto(reverbSend, m.lead, 0.35f);
    AddInto(reverbSend, m.bells, 0.8f);
    AddInto(reverbSend, m.drums, 0.1f);
    AddInto(reverbSend, m.fx, 0.5f);
    AddInto(reverbSend, echoes, 0.5f);
    HighPass(reverbSend, 180.0); // keep kick and bass out of the tail, where they only muddy it
    Reverb(reverbSend, master, 3.0f, 0.35f, 0.55f);

    HighPass(master, 22.0);
    // Air for the hats and leads, and a leaner bottom so the kick and bass stay tight under them.
    Shelf(master, 4000.0, 0.0f, 6.0f);
    Shelf(master, 90.0, -2.5f, 0.0f);

    // Fade the ending, then hold true silence.
    const int64_t fadeFrom = ToSample(Timing::silentFrom - 5.0), fadeTo = ToSample(Timing::silentFrom);
    for (int64_t n = fadeFrom; n < static_cast<int64_t>(frames); ++n)
    {
        const float x =
            n < fadeTo ? static_cast<float>(fadeTo - n) / static_cast<float>(fadeTo - fadeFrom) : 0.0f;
        master.l[n] *= x * x;
        master.r[n] *= x * x;
    }

    // Loudness first, then the limiter; one correction for what the limiter took away.
    constexpr double targetLufs = -14.0;
    constexpr float ceiling = 0.87f; // -1.2 dBFS, under the -1 dBFS limit after rounding to 16 bits
    double gain = std::pow(10.0, (targetLufs - IntegratedLoudness(master)) / 20.0);
    for (int pass = 0;; ++pass)
    {
        Stereo out = master;
        for (size_t n = 0; n < frames; ++n)
        {
            out.l[n] *= static_cast<float>(gain);
            out.r[n] *= static_cast<float>(gain);
        }
        Limit(out, ceiling);
        if (pass == 1)
            return out;
        gain *= std::pow(10.0, (targetLufs - IntegratedLoudness(out)) / 20.0);
    }
}

} // namespace QuillonGL::Music
