/*
 * Tests a CPU particle system and its four variants: how births are counted, how free slots are
 * found, how particles age, sort, are born and fade, and how they are drawn. The logic tests build
 * systems with no GL context, because Update makes no GL call, and fill the particle list by hand.
 * Draws seeds the C library's global rand() and then reseeds it, so a test can recompute each
 * value a birth draws; the order of rand() calls between seeding and birth therefore matters. The
 * drawing tests run under the GLTest fixture's context and read the rendered pixels back.
 */
#include "particles/CPUParticleSystem.h"
#include "particles/FallingParticles.h"
#include "particles/OpeningParticles.h"
#include "particles/PollenParticles.h"
#include "particles/TubeParticles.h"

#include "support/GLFixture.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace QuillonGL;
using QuillonGL::Testing::GLTest;

namespace
{

// A system with the limits Init would give it, without a GL context (Update makes no GL call).
template <class System> System Unprepared()
{
    System s;
    // 5000 is the limit the Init test expects; without it FirstUnusedParticle could not grow the
    // list, and an empty system would bear nothing.
    s.maxParticles = 5000;
    return s;
}

// Whether a particle counts as alive depends only on life being above zero; every other field
// keeps Particle's defaults.
Particle Living(float life, glm::vec3 position = glm::vec3(0.0f))
{
    Particle p;
    p.life = life;
    p.position = position;
    return p;
}

// The next `n` values of rand() after seeding, so a test can predict what a birth draws.
std::vector<int> Draws(unsigned seed, int n)
{
    // Reads n values and then reseeds, so the system's next rand() calls return exactly these
    // values in order; e.g. after Draws(11, 6), a base birth uses r[0]..r[4] and the test's own
    // rand() call returns r[5].
    std::srand(seed);
    std::vector<int> values;
    for (int i = 0; i < n; ++i)
        values.push_back(std::rand());
    std::srand(seed);
    return values;
}

float Percent(int r)
{
    // Maps a rand() result to hundredths from 0.00 to 0.99; e.g. 12345 gives 45 and then 0.45.
    // rand() is never negative, so the remainder is never negative either.
    return static_cast<float>(r % 100) / 100.0f;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Births, free slots and ageing

TEST(ParticleBirths, AreCountedPerUpdateCallWhateverTheFrameTime)
{
    struct Case
    {
        float spawnRate;
        std::vector<size_t> sizeAfterEachCall;
    };
    const Case cases[] = {
        {0.8f, {0, 1, 1, 2, 2, 3}}, // 0.8, then 1.6 > 1: a birth and a restart at 0
        {2.0f, {2, 4, 6, 8, 10, 12}},
        {2.9f, {2, 4, 6, 8, 10, 12}}, // truncated, never rounded
        {0.0f, {0, 0, 0, 0, 0, 0}},
    };
    // Each case runs at a tiny and a large frame time to show that the count depends on calls, not
    // seconds. At dt 0.4 a newborn's life of 3 falls to 0.6 after six calls, so no slot is freed
    // for reuse and the size counts every birth.
    for (const Case& c : cases)
        for (float dt : {0.001f, 0.4f})
        {
            auto s = Unprepared<CPUParticleSystem>();
            s.spawnRate = c.spawnRate;
            for (size_t call = 0; call < c.sizeAfterEachCall.size(); ++call)
            {
                s.Update(dt, glm::vec3(0.0f));
                EXPECT_EQ(s.particles.size(), c.sizeAfterEachCall[call])
                    << "spawnRate " << c.spawnRate << ", dt " << dt << ", call " << call + 1;
            }
        }
}

TEST(ParticleBirths, AccumulatorRestartsAtZeroNotAtTheRemainder)
{
    auto s = Unprepared<CPUParticleSystem>();
    s.spawnRate = 0.8f;
    // One call adds spawnRate once: 0.8 is stored and nothing is born.
    s.Update(0.01f, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(s.spawnAccumulator, 0.8f);
    // 1.6 exceeds 1, which gives one birth and resets the accumulator to exactly 0 rather than to
    // 0.6.
    s.Update(0.01f, glm::vec3(0.0f));
    EXPECT_EQ(s.spawnAccumulator, 0.0f);
    // Exactly 1.0 is not "more than 1": two calls at 0.5 give no birth, the third does.
    auto half = Unprepared<CPUParticleSystem>();
    half.spawnRate = 0.5f;
    half.Update(0.01f, glm::vec3(0.0f));
    half.Update(0.01f, glm::vec3(0.0f));
    EXPECT_EQ(half.particles.size(), 0u);
    half.Update(0.01f, glm::vec3(0.0f));
    EXPECT_EQ(half.particles.size(), 1u);
}

TEST(ParticleSlots, FreeSlotSearchStartsAtTheLastBirthWrapsGrowsThenTakesIndexZero)
{
    struct Case
    {
        const char* what;
        std::vector<float> lives;
        unsigned int maxParticles;
        unsigned int lastUsed;
        unsigned int expected;
        size_t sizeAfter;
    };
    // Traced for the first row: the scan starts at lastUsed 2, where index 2 is alive and index 3
    // is dead, so the result is 3. For the stale row, the scan from 7 finds nothing past the end
    // of a two-slot list, wraps, passes the living index 0 and stops at the dead index 1.
    const Case cases[] = {
        {"first dead at or after the last birth", {1, 0, 1, 0, 1}, 10, 2, 3, 5},
        {"the last birth's own slot counts", {1, 1, 0, 1}, 10, 2, 2, 4},
        {"wraps to the start", {0, 1, 1, 1}, 10, 2, 0, 4},
        {"negative life is dead too", {1, -0.5f, 1}, 10, 0, 1, 3},
        {"grows while below the limit", {1, 1, 1}, 10, 1, 3, 4},
        {"full: index 0 is overwritten although alive", {1, 1, 1}, 3, 2, 0, 3},
        {"a stale start past the end is harmless", {1, 0}, 10, 7, 1, 2},
    };
    // Each case builds the list directly, with no births. The search both returns the slot and
    // stores it in lastUsedParticle, and when it grows the list it appends exactly one slot at
    // index size.
    for (const Case& c : cases)
    {
        CPUParticleSystem s;
        s.maxParticles = c.maxParticles;
        for (float life : c.lives)
            s.particles.push_back(Living(life));
        s.lastUsedParticle = c.lastUsed;
        EXPECT_EQ(s.FirstUnusedParticle(), c.expected) << c.what;
        EXPECT_EQ(s.lastUsedParticle, c.expected) << c.what;
        EXPECT_EQ(s.particles.size(), c.sizeAfter) << c.what;
    }
}

// Records which slot each birth lands in and keeps the list unsorted, to see the slot rule through Update.
struct RecordingSystem : CPUParticleSystem
{
    // Pointers into particles stay valid only while the vector is not reallocated; the tests
    // compare them right after one Update.
    std::vector<const Particle*> reborn;
    void RespawnParticle(Particle& p) override
    {
        reborn.push_back(&p);
        // A life of 100 keeps the reborn particle alive through the ageing in the same Update.
        p.life = 100.0f;
    }
    // With no sort, each particle stays at the index the slot search chose, so reborn[0] can be
    // compared with &particles[0].
    void SortParticles() override {}
};

TEST(ParticleSlots, AFullListOfLivingParticlesOverwritesIndexZero)
{
    RecordingSystem s;
    s.maxParticles = 5000;
    s.particles.assign(5000, Living(10.0f));
    s.lastUsedParticle = 4321;
    s.spawnRate = 1.0f;
    s.Update(0.01f, glm::vec3(0.0f));
    ASSERT_EQ(s.reborn.size(), 1u);
    EXPECT_EQ(s.reborn[0], &s.particles[0]);
    EXPECT_EQ(s.lastUsedParticle, 0u);
    EXPECT_EQ(s.particles.size(), 5000u);
}

TEST(ParticleSlots, AnEmptyListThatMayNotGrowBearsNothing)
{
    // An empty list has no index 0 to fall back on, and a limit of 0 forbids growing, so spawnRate
    // 2 yields neither a birth nor a slot.
    RecordingSystem s; // maxParticles 0: the system was never set up
    s.spawnRate = 2.0f;
    s.Update(0.01f, glm::vec3(0.0f));
    EXPECT_TRUE(s.reborn.empty());
    EXPECT_TRUE(s.particles.empty());
}

TEST(ParticleAgeing, ALifeThatReachesExactlyZeroIsDeadAndNotMoved)
{
    auto s = Unprepared<CPUParticleSystem>();
    s.spawnRate = 0.0f;
    Particle p = Living(0.5f, glm::vec3(1, 2, 3));
    p.velocity = glm::vec3(4, 4, 4);
    p.cameraDistance = 7.0f;
    s.particles.push_back(p);
    // Life 0.5 minus dt 0.5 is exactly 0. The particle is treated as dead: it gets cameraDistance
    // -1 and skips the move by its velocity of (4,4,4).
    s.Update(0.5f, glm::vec3(0.0f));
    EXPECT_EQ(s.particles[0].life, 0.0f);
    EXPECT_EQ(s.particles[0].cameraDistance, -1.0f);
    EXPECT_EQ(s.particles[0].position, glm::vec3(1, 2, 3));
}

TEST(ParticleAgeing, BaseRuleMovesAndSetsAlphaToTheClampedLifeAndTheSquaredCameraDistance)
{
    struct Case
    {
        float lifeBefore;
        float expectedAlpha;
    };
    // Alpha is the life after ageing, clamped to 1: 5 gives 4.75 and so 1; 1.25 gives exactly 1;
    // 1.0 gives 0.75; 0.5 gives 0.25.
    const Case cases[] = {{5.0f, 1.0f}, {1.25f, 1.0f}, {1.0f, 0.75f}, {0.5f, 0.25f}};
    for (const Case& c : cases)
    {
        auto s = Unprepared<CPUParticleSystem>();
        s.spawnRate = 0.0f;
        s.offset = glm::vec3(100.0f); // not part of the distance
        Particle p = Living(c.lifeBefore, glm::vec3(1, 0, 0));
        p.velocity = glm::vec3(0, 4, 0);
        s.particles.push_back(p);
        // Worked through: the position moves by velocity * dt, so (1,0,0) + (0,4,0) * 0.25 =
        // (1,1,0). The offset from the camera at (1,0,2) is (0,1,-2), whose squared length with no
        // square root is 1 + 4 = 5.
        s.Update(0.25f, glm::vec3(1, 0, 2));
        const Particle& q = s.particles[0];
        EXPECT_FLOAT_EQ(q.color.a, c.expectedAlpha) << "life " << c.lifeBefore;
        EXPECT_EQ(q.position, glm::vec3(1, 1, 0));
        EXPECT_FLOAT_EQ(q.cameraDistance, 1.0f + 4.0f);
    }
}

TEST(ParticleAgeing, NewbornsAgeInTheirFirstUpdate)
{
    auto s = Unprepared<CPUParticleSystem>();
    s.spawnRate = 1.0f;
    // A newborn of the base rule starts at life 3 and is aged by this same call's dt of 0.5, which
    // leaves 2.5.
    s.Update(0.5f, glm::vec3(0.0f));
    ASSERT_EQ(s.particles.size(), 1u);
    EXPECT_FLOAT_EQ(s.particles[0].life, 2.5f);
}

TEST(ParticleOrder, BaseSortsByAscendingZAndOpeningByDescendingDistanceWithTheDeadLast)
{
    auto base = Unprepared<CPUParticleSystem>();
    auto opening = Unprepared<OpeningParticles>();
    // Both systems go through the base pointer, so Update dispatches to each variant's own sort.
    for (CPUParticleSystem* s : std::initializer_list<CPUParticleSystem*>{&base, &opening})
    {
        s->spawnRate = 0.0f;
        for (float z : {3.0f, -2.0f, 0.5f, 9.0f, -7.0f})
            s->particles.push_back(Living(z == 0.5f ? 0.1f : 10.0f, glm::vec3(0, 0, z)));
        // With the camera at z 20, the squared distances are 729 for z -7, 484 for -2, 289 for 3
        // and 121 for 9. Sorting by descending distance therefore gives -7, -2, 3, 9, and the dead
        // particle, with distance -1, goes last. The life of 0.1 minus dt 0.1 reaches exactly 0.
        s->Update(0.1f, glm::vec3(0, 0, 20)); // the particle at z 0.5 dies
    }
    std::vector<float> baseZ, openingZ;
    for (const Particle& p : base.particles)
        baseZ.push_back(p.position.z);
    for (const Particle& p : opening.particles)
        openingZ.push_back(p.position.z);
    EXPECT_EQ(baseZ, (std::vector<float>{-7, -2, 0.5f, 3, 9})); // the dead take part in the z order
    EXPECT_EQ(openingZ, (std::vector<float>{-7, -2, 3, 9, 0.5f}));
    EXPECT_EQ(opening.particles.back().cameraDistance, -1.0f);
}

// ---------------------------------------------------------------------------------------------------------
// Birth rules: what each class draws from rand(), in which order

TEST(ParticleBirthRules, BaseRuleDrawsColourThenThreeVelocityComponents)
{
    auto s = Unprepared<CPUParticleSystem>();
    s.emitterPosition = glm::vec3(5, 6, 7);
    Particle p;
    p.scale = glm::vec3(0.25f);
    p.cameraDistance = 42.0f;
    // Seeding first makes r[0]..r[4] the values this birth consumes. None of the checked fields
    // depends on r[0]; the colour comes from r[1].
    const std::vector<int> r = Draws(11, 6);
    s.RespawnParticle(p);
    // Worked example: r[1] % 100 = 30 gives b = 0.8 and a colour of (0.4, 0.4, 0.8, 1).
    const float b = Percent(r[1]) + 0.5f;
    EXPECT_EQ(p.color, glm::vec4(0.5f * b, 0.5f * b, b, 1.0f));
    EXPECT_EQ(p.position, glm::vec3(5, 6, 7));
    EXPECT_EQ(p.life, 3.0f);
    // Each component lies between -0.1 and 0.098; e.g. 75 gives (25 / 50) / 10 = 0.05. For y, 0.1
    // is then taken away.
    auto drift = [](int v) { return static_cast<float>(v % 100 - 50) / 50.0f / 10.0f; };
    EXPECT_FLOAT_EQ(p.velocity.x, drift(r[2]));
    EXPECT_FLOAT_EQ(p.velocity.y, drift(r[3]) - 0.1f);
    EXPECT_FLOAT_EQ(p.velocity.z, drift(r[4]));
    // A birth leaves the slot's scale and cameraDistance as they were.
    EXPECT_EQ(p.scale, glm::vec3(0.25f));
    EXPECT_EQ(p.cameraDistance, 42.0f);
    EXPECT_EQ(std::rand(), r[5]) << "exactly five draws per birth";
}

// The system is owned as its own type: the base has no virtual destructor (systems are members of
// their scenes), so deleting a variant through a base pointer would be undefined.
template <class System> Particle RespawnFresh(unsigned seed, std::vector<int>& draws)
{
    System s;
    s.emitterPosition = glm::vec3(-1, 2, -3);
    Particle p;
    // Draws reseeds rand() just before the birth, so r holds exactly what RespawnParticle
    // consumes. No Update runs, so the default limit does not matter.
    draws = Draws(seed, 5);
    s.RespawnParticle(p);
    return p;
}

TEST(ParticleBirthRules, FadingVariantsDrawLifeThenScaleAfterTwoDiscards)
{
    struct Case
    {
        const char* name;
        // Births one particle from a fresh system of the variant, recording the seed's draws first.
        Particle (*respawn)(unsigned seed, std::vector<int>& draws);
        glm::vec4 color;
        float baseLife, lifeSpread;
        glm::vec3 velocity;
    };
    const Case cases[] = {
        {"Falling", &RespawnFresh<FallingParticles>, {0.2f, 0.2f, 0.3f, 0.0f}, 3.0f, 1.0f, {0, 1, 0}},
        {"Tube",
         &RespawnFresh<TubeParticles>,
         {0.035f, 0.035f, 0.064f, 0.0f},
         3.0f,
         10.0f,
         {-0.5f, -0.25f, 0}},
        {"Opening", &RespawnFresh<OpeningParticles>, {0.2f, 0.2f, 0.3f, 0.0f}, 1.0f, 1.0f, {0, 0.5f, 0}},
    };
    for (const Case& c : cases)
        // Several seeds, so the draws cover values where spread * (k / 100) and (spread * k) / 100 round
        // apart: the life must be the latter, bit for bit.
        for (unsigned seed = 1; seed <= 40; ++seed)
        {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            std::vector<int> r;
            const Particle p = c.respawn(seed, r);
            EXPECT_EQ(p.color, c.color);
            EXPECT_EQ(p.position, glm::vec3(-1, 2, -3));
            // The life is computed left to right; e.g. for Tube with k = 37, 10 * 37 = 370, then /
            // 100 = 3.7, then + 3 = 6.7. The test reads nothing from r[0] or r[1].
            EXPECT_EQ(p.life, c.baseLife + c.lifeSpread * static_cast<float>(r[2] % 100) / 100.0f);
            EXPECT_EQ(p.velocity, c.velocity);
            // The scale is uniform and lies between 0.3 and 1.29, taken from r[3].
            EXPECT_EQ(p.scale.x, Percent(r[3]) + 0.3f);
            EXPECT_EQ(p.scale.x, p.scale.y);
            EXPECT_EQ(p.scale.x, p.scale.z);
            EXPECT_EQ(std::rand(), r[4]) << "four draws per birth";
        }
}

TEST(ParticleBirthRules, PollenDrawsColourLifeAndVerticalSpeedAndKeepsTheSlotsScale)
{
    auto s = Unprepared<PollenParticles>();
    s.spawnRate = 1.0f;
    s.emitterPosition = glm::vec3(3, 0, 0);
    const std::vector<int> r = Draws(5, 5);
    // A dt of 0 keeps the newborn's life unaged, so it can be compared directly with the values
    // drawn.
    s.Update(0.0f, glm::vec3(0.0f)); // a fresh slot
    ASSERT_EQ(s.particles.size(), 1u);
    const Particle& p = s.particles[0];
    const float b = Percent(r[1]) + 0.5f;
    EXPECT_EQ(p.color, glm::vec4(0.5f * b, 0.5f * b, b, 1.0f));
    // The life lies between 5 and 14.9, and the vertical speed between -1 and 0.98. The horizontal
    // speed is always -1.
    EXPECT_FLOAT_EQ(p.life, 5.0f + 10.0f * Percent(r[2]));
    EXPECT_EQ(p.velocity, glm::vec3(-1.0f, static_cast<float>(r[3] % 100 - 50) / 50.0f, 0.0f));
    // The newly grown slot shows scale 1, and the birth does not change it.
    EXPECT_EQ(p.scale, glm::vec3(1.0f));
    // This also shows that the Update drew nothing beyond the birth's four values.
    EXPECT_EQ(std::rand(), r[4]) << "four draws per birth";

    // A reused dead slot keeps its uneven scale through the birth, as the check below shows.
    Particle reused = Living(0.0f);
    reused.scale = glm::vec3(0.4f, 0.5f, 0.6f);
    s.RespawnParticle(reused);
    EXPECT_EQ(reused.scale, glm::vec3(0.4f, 0.5f, 0.6f));
}

TEST(ParticleBirthRules, ChangingBaseLifeOnlyAffectsLaterBirths)
{
    auto s = Unprepared<OpeningParticles>();
    s.spawnRate = 1.0f;
    // With dt 0 nothing ages, so the first life stays between baseLife 1 and baseLife 1 plus the
    // spread of 1.
    s.Update(0.0f, glm::vec3(0.0f));
    const float firstLife = s.particles[0].life;
    EXPECT_GE(firstLife, 1.0f);
    EXPECT_LT(firstLife, 2.0f);
    // Only births read baseLife. The particle already alive keeps its life, and the next birth
    // falls between 4 and 5.
    s.baseLife = 4.0f;
    s.Update(0.0f, glm::vec3(0.0f));
    ASSERT_EQ(s.particles.size(), 2u);
    // Both at z 0 with the same distance: find them by life.
    float oldLife = std::min(s.particles[0].life, s.particles[1].life);
    float newLife = std::max(s.particles[0].life, s.particles[1].life);
    EXPECT_EQ(oldLife, firstLife);
    EXPECT_GE(newLife, 4.0f);
    EXPECT_LT(newLife, 5.0f);
}

// ---------------------------------------------------------------------------------------------------------
// Fade rules over a whole life

namespace
{

struct Fade
{
    float maxAlpha = 0.0f;
    float alphaAtDeath = -1.0f; // alpha after the last living update
    float firstFullAt = -1.0f;  // seconds until the ceiling is first reached
};

// Ages one particle of `s`, born with `life` and alpha 0 (as the fading births make it), in steps of dt.
Fade Track(CPUParticleSystem& s, float life, float ceiling, float dt = 1.0f / 64.0f)
{
    // No births, so only the tracked particle lives in slot 0 for the whole run.
    s.spawnRate = 0.0f;
    s.maxParticles = 5000;
    Particle p = Living(life);
    p.color.a = 0.0f;
    s.particles = {p};
    Fade f;
    // t counts the seconds after each step. 1/64 is a power of two, so t and the life step
    // exactly, with no rounding drift.
    for (float t = dt; s.particles[0].life > 0.0f; t += dt)
    {
        // This is the alpha from the previous, still living update; it is recorded as alphaAtDeath
        // if this step kills the particle.
        const float before = s.particles[0].color.a;
        s.Update(dt, glm::vec3(0.0f));
        // The alpha of the dying update is not taken into maxAlpha or firstFullAt.
        if (s.particles[0].life <= 0.0f)
        {
            f.alphaAtDeath = before;
            break;
        }
        f.maxAlpha = std::max(f.maxAlpha, s.particles[0].color.a);
        if (f.firstFullAt < 0.0f && s.particles[0].color.a >= ceiling)
            f.firstFullAt = t;
    }
    return f;
}

} // namespace

TEST(ParticleFades, VariantsFadeInAndOutUpToTheirCeiling)
{
    FallingParticles falling;
    // Life 3.5 runs for 224 steps of 1/64 s, which leaves time for both the fade-in and the
    // fade-out.
    const Fade f = Track(falling, 3.5f, 1.0f);
    EXPECT_EQ(f.maxAlpha, 1.0f);
    EXPECT_GT(f.firstFullAt, 0.85f); // 1.1 per second: full after about 0.91 s
    EXPECT_LT(f.firstFullAt, 0.95f);
    EXPECT_EQ(f.alphaAtDeath, 0.0f); // gone about 0.09 s before the end

    OpeningParticles opening;
    const Fade o = Track(opening, 5.0f, 0.6f);
    EXPECT_FLOAT_EQ(o.maxAlpha, 0.6f) << "never more opaque than 0.6";
    EXPECT_EQ(o.alphaAtDeath, 0.0f);

    TubeParticles longTube;
    const Fade t = Track(longTube, 13.5f, 1.0f);
    EXPECT_NEAR(t.firstFullAt, 10.0f, 0.1f) << "a tenth of the speed: ten seconds to full";
}

TEST(ParticleFades, ATubeParticleBornAtThreeSecondsNeverShows)
{
    TubeParticles tube;
    // With a life of 3.0, alpha stays at 0 through every living update, while 3.5 rises above 0;
    // the boundary lies between the two.
    EXPECT_EQ(Track(tube, 3.0f, 1.0f).maxAlpha, 0.0f);
    TubeParticles justAbove;
    EXPECT_GT(Track(justAbove, 3.5f, 1.0f).maxAlpha, 0.0f);
}

TEST(ParticleFades, PollenKeepsTheBaseRuleFullUntilItsLastSecond)
{
    PollenParticles pollen;
    pollen.spawnRate = 0.0f;
    pollen.particles = {Living(2.0f)};
    // Life 2 falls to 1.5, which clamps to alpha 1. The next step leaves 0.75, and alpha follows
    // the life as in the base rule.
    pollen.Update(0.5f, glm::vec3(0.0f));
    EXPECT_EQ(pollen.particles[0].color.a, 1.0f);
    pollen.Update(0.75f, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(pollen.particles[0].color.a, 0.75f);
}

// ---------------------------------------------------------------------------------------------------------
// Drawing

namespace
{

// A square, fully opaque white texture: any roundness in the picture comes from the shader.
GLuint SolidTexture(int size = 16)
{
    // RGBA at 4 bytes per texel, all 255: opaque white.
    std::vector<unsigned char> texels(size_t(size) * size * 4, 255);
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Linear filters with no mipmap are needed: the default minifying filter uses mipmaps, and
    // this one-level texture would be incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

// Luminance-ish value of one pixel of the default framebuffer (red channel, bottom-left origin).
int Red(int x, int y)
{
    return QuillonGL::Testing::ReadPixels(x, y, 1, 1)[0];
}

// The camera used by the drawing tests: 10 units back on +z, a 320x180 picture.
const glm::mat4 projection = glm::perspective(glm::radians(45.0f), 320.0f / 180.0f, 1.0f, 100.0f);
// The front camera looks down -z at the origin. The side camera sits on +x, where a quad in the xy
// plane is seen edge-on.
const glm::mat4 frontView = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
const glm::mat4 sideView = glm::lookAt(glm::vec3(10, 0, 0), glm::vec3(0), glm::vec3(0, 1, 0));

void ClearScreen()
{
    // The pixel reads use the default framebuffer. With the depth test off, no leftover depth can
    // reject a sprite.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace

class ParticleDrawing : public GLTest
{
};

TEST_F(ParticleDrawing, InitLoadsBothProgramsWithAnEmptyListAndTheDefaultScale)
{
    CPUParticleSystem s;
    // Init needs the fixture's GL context, unlike the logic tests above.
    s.Init(SolidTexture());
    GLint linked = 0;
    glGetProgramiv(s.program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    glGetProgramiv(s.depthProgram, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    // program and depthProgram hold the same IDs as the shader objects Init loaded.
    EXPECT_EQ(s.program, s.shader.ID);
    EXPECT_EQ(s.depthProgram, s.depthShader.ID);
    EXPECT_TRUE(s.particles.empty());
    EXPECT_EQ(s.maxParticles, 5000u);
    EXPECT_EQ(s.particleScale, glm::vec3(0.1f));
    EXPECT_NE(s.quad.vao, 0u);
    EXPECT_EQ(QuillonGL::Testing::FirstGLError(), 0u);
}

TEST_F(ParticleDrawing, DrawWithAnEmptyListStillBlendsAndSetsTheMatrices)
{
    struct Watched : CPUParticleSystem
    {
        int begins = 0, ends = 0;
        GLboolean blendDuringDraw = GL_FALSE;
        void BeginBlend() override
        {
            CPUParticleSystem::BeginBlend();
            ++begins;
            // The state is sampled inside Draw, because once Draw returns blending is off again.
            blendDuringDraw = glIsEnabled(GL_BLEND);
        }
        void EndBlend() override
        {
            CPUParticleSystem::EndBlend();
            ++ends;
        }
    } s;
    s.Init(SolidTexture());
    s.Draw(projection, frontView);
    EXPECT_EQ(s.begins, 1);
    EXPECT_EQ(s.ends, 1);
    EXPECT_EQ(s.blendDuringDraw, GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);

    // Zero-filled matrices make a missing upload fail the comparison.
    glm::mat4 view(0.0f), proj(0.0f);
    glGetUniformfv(s.program, glGetUniformLocation(s.program, "view"), glm::value_ptr(view));
    glGetUniformfv(s.program, glGetUniformLocation(s.program, "projection"), glm::value_ptr(proj));
    EXPECT_EQ(view, frontView);
    EXPECT_EQ(proj, projection);
    EXPECT_EQ(QuillonGL::Testing::FirstGLError(), 0u);
}

TEST_F(ParticleDrawing, LivingParticlesShowAsSoftRoundSpritesAndTheDeadAreSkipped)
{
    CPUParticleSystem s;
    s.Init(SolidTexture());
    s.particleScale = glm::vec3(2.0f);
    Particle alive = Living(5.0f);
    alive.color = glm::vec4(1.0f, 0.5f, 0.25f, 1.0f);
    Particle dead = alive;
    dead.life = 0.0f;
    dead.position = glm::vec3(-5.0f, 0.0f, 0.0f);
    s.particles = {alive, dead};

    ClearScreen();
    // A particleScale of 2 at a distance of 10 is 2 * 180 / (20 * tan 22.5°), about 43 pixels per
    // half side.
    s.Draw(projection, frontView);
    // The quad spans +-2 units around the centre, about +-43 pixels at this distance.
    const int cx = 160, cy = 90;
    EXPECT_GT(Red(cx, cy), 240) << "the centre is lit in the particle's colour";
    // Green is about 128, i.e. the white texture times the colour's green of 0.5.
    EXPECT_NEAR(QuillonGL::Testing::ReadPixels(cx, cy, 1, 1)[1], 128, 8);
    EXPECT_GT(Red(cx + 20, cy), 100) << "inside the disc";
    // (36,36) from the centre lies inside the quad's ±43 square, but its radius of about 51 lies
    // outside the disc.
    EXPECT_EQ(Red(cx + 36, cy + 36), 0) << "the quad's corner stays empty: the sprite is round";
    // x = -5 lies about 108 pixels left of 160, which puts it near column 52.
    EXPECT_EQ(Red(52, 90), 0) << "the dead particle at x = -5 is not drawn";
    EXPECT_EQ(QuillonGL::Testing::FirstGLError(), 0u);
}

TEST_F(ParticleDrawing, BasicFacesTheCameraAndNoBillboardKeepsTheModelPlane)
{
    // Seen edge-on from the side, a quad in the model's xy plane vanishes; a billboard still shows.
    struct Case
    {
        const char* vertexFile;
        bool visibleFromTheSide;
    };
    const Case cases[] = {{"data/Shaders/Particles/basic.vs", true},
                          {"data/Shaders/Particles/basicNoBillboard.vs", false}};
    for (const Case& c : cases)
    {
        // The program is built from one vertex shader at a time with the same fragment shader, so
        // only the vertex stage differs between the cases.
        Shader program(c.vertexFile, "data/Shaders/Particles/basic.fs");
        CPUParticleSystem s;
        s.program = program.ID;
        s.depthProgram = ~0u;
        s.texture = SolidTexture();
        s.maxParticles = 5000;
        s.Prepare();
        s.particleScale = glm::vec3(2.0f);
        s.particles = {Living(5.0f)};

        ClearScreen();
        s.Draw(projection, frontView);
        // Seen from the front, the two vertex shaders give the same lit centre.
        EXPECT_GT(Red(160, 90), 200) << c.vertexFile << " from the front";
        ClearScreen();
        s.Draw(projection, sideView);
        // Column 175 lies within a camera-facing sprite of ±43 pixels. An edge-on quad covers
        // almost no pixels there.
        EXPECT_EQ(Red(175, 90) > 100, c.visibleFromTheSide) << c.vertexFile << " from the side";
    }
}

TEST_F(ParticleDrawing, DrawDepthWritesWindowDepthAndCutsTheSoftFringe)
{
    CPUParticleSystem s;
    s.Init(SolidTexture());
    s.particleScale = glm::vec3(2.0f);
    Particle p = Living(5.0f, glm::vec3(0, 0, 0));
    // Drawn at this scale the sprite would be a fraction of a pixel, so any coverage at +25 pixels
    // comes from particleScale alone.
    p.scale = glm::vec3(0.01f); // the depth pass ignores the particle's own scale
    s.particles = {p};

    GLuint fbo = 0, colour = 0;
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    // Two float channels read back below: red holds the depth value, green is 1 where the sprite
    // passes the cut.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG16F, 320, 180, 0, GL_RG, GL_FLOAT, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The program must be current for glUniform1f to set cutThreshold in depthProgram.
    glUseProgram(s.depthProgram);
    glUniform1f(glGetUniformLocation(s.depthProgram, "cutThreshold"), 0.7f);
    s.DrawDepth(projection, frontView);

    std::vector<float> rg(320 * 180 * 2);
    // An alignment of 1 keeps the rows tightly packed, as the indexing in at() assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 320, 180, GL_RG, GL_FLOAT, rg.data());
    // Rows run from the bottom up, with two floats per pixel.
    auto at = [&](int x, int y) { return glm::vec2(rg[(y * 320 + x) * 2], rg[(y * 320 + x) * 2 + 1]); };
    // The particle stands 10 units in front of the camera.
    const float expected = 10.0f;
    EXPECT_NEAR(at(160, 90).x, expected, 0.01f);
    EXPECT_EQ(at(160, 90).y, 1.0f);
    EXPECT_NEAR(at(160 + 25, 90).x, expected, 0.01f) << "sized without the particle's own scale";
    // 39 pixels lies inside the ±43 quad but below the 0.7 cut, so both channels keep their
    // cleared 0.
    EXPECT_EQ(at(160 + 39, 90), glm::vec2(0.0f)) << "the fringe below the cut stays out of the depth";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(QuillonGL::Testing::FirstGLError(), 0u);
}
