/*
 * Unit tests for Camera, PerlinNoise and TubeMesh that only set public fields, call the public
 * methods and compare the results with hand-worked numbers. Camera tests set a goal, call
 * Update(dt) repeatedly and check that the eye and look-at step towards their goals and that view
 * is rebuilt from the current state each time. PerlinNoise tests check the doubled permutation
 * table, the 0..1 mapping, the 256-unit period and agreement with a published value. TubeMesh
 * tests build a path, by hand or through GenerateDefaultPath, then call Rebuild and check vertex
 * counts, ring order, positions, normals and uv. Each test builds its own objects, so no state is
 * shared between tests.
 */
#include "core/Camera.h"
#include "core/PerlinNoise.h"
#include "core/TubeMesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace QuillonGL
{
namespace
{

// Compares each component separately and tags every failure with `what`; a tolerance of 0 passes
// only on exact equality.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The default constructor leaves identity matrices, zero vectors and unit speeds; the position
// constructor also sets up to +y and puts the goal on the eye, so nothing moves until a goal is
// set.
TEST(CameraTest, ConstructorsSetTheDocumentedStartingState)
{
    const Camera fresh;
    EXPECT_EQ(fresh.projection, glm::mat4(1.0f));
    EXPECT_EQ(fresh.view, glm::mat4(1.0f));
    EXPECT_EQ(fresh.up, glm::vec3(0.0f));
    EXPECT_EQ(fresh.position, glm::vec3(0.0f));
    EXPECT_EQ(fresh.targetPosition, glm::vec3(0.0f));
    EXPECT_EQ(fresh.lookSpeed, 1.0f);
    EXPECT_EQ(fresh.moveSpeed, 1.0f);

    const Camera placed(glm::vec3(1, 2, 3));
    EXPECT_EQ(placed.view, glm::mat4(1.0f)) << "the view waits for the first update";
    EXPECT_EQ(placed.up, glm::vec3(0, 1, 0));
    EXPECT_EQ(placed.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(placed.targetPosition, glm::vec3(1, 2, 3));
    EXPECT_EQ(placed.lookAt, glm::vec3(0.0f));
    EXPECT_EQ(placed.targetLookAt, glm::vec3(0.0f));
}

// Eye positions after each update, for one glide towards the origin along z.
TEST(CameraTest, GlideStepsAtConstantSpeedOvershootsAndStopsNearTheGoal)
{
    // Worked cases: at speed 3 and dt 0.5 each step is 1.5, so 8 goes to 6.5 and then 5.0; from
    // 0.5 at speed 2 and dt 1, a 2-unit step lands at -1.5, still farther than the stop distance,
    // so the next step returns to 0.5.
    const struct
    {
        const char* name;
        float start, speed, dt;
        std::vector<float> zAfterEachUpdate;
    } cases[] = {
        {"one unit per second reaches the goal in eight steps and stays",
         8.0f,
         1.0f,
         1.0f,
         {7, 6, 5, 4, 3, 2, 1, 0, 0, 0}},
        {"within sqrt(0.1) nothing moves", 0.3f, 1.0f, 1.0f, {0.3f, 0.3f}},
        {"a long step overshoots and comes back", 0.5f, 2.0f, 1.0f, {-1.5f, 0.5f, -1.5f}},
        {"speed scales the step", 8.0f, 3.0f, 0.5f, {6.5f, 5.0f}},
        {"dt zero moves nothing", 8.0f, 1.0f, 0.0f, {8.0f}},
    };
    for (const auto& c : cases)
    {
        Camera camera(glm::vec3(0, 0, c.start));
        camera.targetPosition = glm::vec3(0.0f);
        camera.moveSpeed = c.speed;
        // The look-at already sits at its goal and lies off the z axis, so only the eye moves, and
        // glm::lookAt never gets an eye equal to the centre, even at z = 0.
        camera.lookAt = camera.targetLookAt = glm::vec3(0, 5, -10);
        for (size_t i = 0; i < c.zAfterEachUpdate.size(); ++i)
        {
            camera.Update(c.dt);
            ExpectNear(camera.position, glm::vec3(0, 0, c.zAfterEachUpdate[i]), 1e-5f,
                       std::string(c.name) + ", update " + std::to_string(i + 1));
            // view must equal glm::lookAt of the state after each update, including updates where
            // nothing moved.
            EXPECT_EQ(camera.view, glm::lookAt(camera.position, camera.lookAt, camera.up)) << c.name;
        }
    }
}

// With lookSpeed 2 and dt 0.5 the look-at steps 1 unit from the origin towards (4,0,0), landing at
// (1,0,0).
TEST(CameraTest, LookAtGlidesWithItsOwnSpeedAndSetPositionJumps)
{
    Camera camera(glm::vec3(0, 0, 10));
    camera.targetLookAt = glm::vec3(4, 0, 0);
    camera.lookSpeed = 2.0f;
    camera.moveSpeed = 100.0f; // the eye is at its goal, so its speed must not matter
    camera.Update(0.5f);
    ExpectNear(camera.lookAt, glm::vec3(1, 0, 0), 1e-6f, "look-at after one step");
    ExpectNear(camera.position, glm::vec3(0, 0, 10), 0.0f, "eye at rest");

    camera.targetPosition = glm::vec3(0, 0, -50);
    // SetPosition moves the eye and its goal together and rebuilds view at once, but leaves the
    // look-at and its goal unchanged.
    camera.SetPosition(glm::vec3(3, 4, 5));
    EXPECT_EQ(camera.position, glm::vec3(3, 4, 5));
    EXPECT_EQ(camera.targetPosition, glm::vec3(3, 4, 5)) << "a jump cancels the glide";
    EXPECT_EQ(camera.lookAt, glm::vec3(1, 0, 0));
    EXPECT_EQ(camera.targetLookAt, glm::vec3(4, 0, 0));
    EXPECT_EQ(camera.view, glm::lookAt(glm::vec3(3, 4, 5), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)));
}

// The table holds 512 entries: a first half that is a permutation of 0..255, followed by an exact
// copy of it.
TEST(PerlinNoiseTest, PermutationIsTheReferenceTableTwice)
{
    const PerlinNoise noise;
    ASSERT_EQ(noise.permutation.size(), 512u);
    const std::vector<int> head(noise.permutation.begin(), noise.permutation.begin() + 6);
    const std::vector<int> end(noise.permutation.begin() + 253, noise.permutation.begin() + 256);
    EXPECT_EQ(head, (std::vector<int>{151, 160, 137, 91, 90, 15}));
    EXPECT_EQ(end, (std::vector<int>{61, 156, 180}));
    std::vector<int> sorted(noise.permutation.begin(), noise.permutation.begin() + 256);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(sorted[size_t(i)], i) << "the first half holds every value 0..255 once";
    // Compares entries 0..255 with entries 256..511 one by one.
    EXPECT_TRUE(std::equal(noise.permutation.begin(), noise.permutation.begin() + 256,
                           noise.permutation.begin() + 256));
}

// Noise returns (raw + 1) * 0.5, so the raw zero at each lattice point reads as exactly 0.5.
TEST(PerlinNoiseTest, LatticePeriodAndPublishedValue)
{
    const PerlinNoise noise;
    const PerlinNoise other;
    // Zero raw noise at every lattice point, negative ones included.
    for (const glm::dvec3& p : {glm::dvec3(0, 0, 0), glm::dvec3(3, -7, 12), glm::dvec3(-256, 255, 1000)})
        EXPECT_EQ(noise.Noise(p.x, p.y, p.z), 0.5) << p.x << " " << p.y << " " << p.z;

    for (const glm::dvec3& p :
         {glm::dvec3(0.3125, 1.6875, 2.25), glm::dvec3(-0.5, 4.25, -9.75), glm::dvec3(12.125, -3.375, 0.875)})
    {
        const double value = noise.Noise(p.x, p.y, p.z);
        EXPECT_GE(value, 0.0);
        EXPECT_LE(value, 1.0);
        EXPECT_NE(value, 0.5);
        // A shift of 256 along any axis gives the same value, and the shift of 512 along z is two
        // periods.
        EXPECT_DOUBLE_EQ(noise.Noise(p.x + 256, p.y, p.z), value);
        EXPECT_DOUBLE_EQ(noise.Noise(p.x, p.y - 256, p.z), value);
        EXPECT_DOUBLE_EQ(noise.Noise(p.x, p.y, p.z + 512), value);
        // Exact equality across two instances shows that the output depends only on the
        // coordinates, not on the instance.
        EXPECT_EQ(other.Noise(p.x, p.y, p.z), value);
    }

    // The value published with the reference implementation, noise(3.14, 42, 7) = 0.136919958784, mapped
    // to 0..1.
    EXPECT_NEAR(noise.Noise(3.14, 42, 7), (0.13691995878400012 + 1.0) * 0.5, 1e-15);
}

TEST(TubeMeshTest, DefaultPathIsA252PointFlattenedCoil)
{
    TubeMesh tube;
    // Three stale points are placed first to show that GenerateDefaultPath replaces the path
    // rather than appending to it.
    tube.path.assign(3, glm::vec3(9.0f));
    tube.GenerateDefaultPath(0.0f);
    ASSERT_EQ(tube.path.size(), 252u);
    // The points follow x = 3t + sin t, y = 2 sin t, z = 5 cos t; the first t is the float nearest
    // -2π, and a last x near 18.8 puts the last t close to 2π.
    const float x0 = -6.2831855f;
    ExpectNear(tube.path.front(), glm::vec3(3 * x0 + std::sin(x0), 2 * std::sin(x0), 5 * std::cos(x0)), 1e-5f,
               "first");
    EXPECT_NEAR(tube.path.back().x, 18.8f, 0.2f);
    for (const glm::vec3& p : tube.path)
        EXPECT_NEAR(p.y * p.y / 4 + p.z * p.z / 25, 1.0f, 1e-4f) << "on the ellipse of half-axes 2 and 5";

    // The phase turns the coil: the same x steps, shifted angle.
    TubeMesh turned;
    // A phase of 1 adds 1 to the angle used for y and z only.
    turned.GenerateDefaultPath(1.0f);
    ASSERT_EQ(turned.path.size(), 252u);
    EXPECT_NEAR(turned.path[0].z, 5 * std::cos(x0 + 1.0f), 1e-5f);
}

TEST(TubeMeshTest, RebuildMakesTwoRingsPerStepWithinTheWindow)
{
    // Expected counts are (steps in window) × 2 rings × ring vertices, with steps = points used -
    // 2; for example 252 points with 17 sides give 250 × 2 × 17 = 8500, and a window of 10 gives 8
    // × 2 × 17 = 272.
    const struct
    {
        const char* name;
        size_t pathPoints;
        int window;
        float sides;
        size_t vertices;
    } cases[] = {
        {"default path, 17 sides", 252, -1, 17.0f, 8500},
        {"window of 10", 252, 10, 17.0f, 8 * 34},
        {"window larger than the path", 252, 400, 4.0f, 250 * 8},
        {"window of 3 is one step", 252, 3, 4.0f, 8},
        {"window below 3", 252, 2, 4.0f, 0},
        {"two points", 2, -1, 4.0f, 0},
        {"no points", 0, -1, 4.0f, 0},
        {"fractional sides count up to the float", 252, 3, 4.5f, 10},
    };
    TubeMesh full;
    full.GenerateDefaultPath(0.0f);
    for (const auto& c : cases)
    {
        TubeMesh tube;
        tube.path.assign(full.path.begin(), full.path.begin() + long(c.pathPoints));
        tube.window = c.window;
        tube.sides = c.sides;
        // Rebuild must discard these five vertices, not append to them.
        tube.vertices.resize(5); // stale vertices are replaced
        tube.Rebuild();
        EXPECT_EQ(tube.vertices.size(), c.vertices) << c.name;
    }

    // A window rebuilds only the newest points: its first ring sits at path[n - window].
    TubeMesh windowed;
    windowed.path = full.path;
    windowed.window = 10;
    // A zero radius puts every ring vertex exactly on its path point, so the ends of the window
    // can be read off directly.
    windowed.radius = 0.0f;
    windowed.Rebuild();
    ExpectNear(windowed.vertices.front().position, full.path[242], 0.0f, "first ring of the window");
    ExpectNear(windowed.vertices.back().position, full.path[250], 0.0f, "last ring of the window");
}

// A straight path along x: the ring direction is cross(-x, z) = +y, then its partner +z; the ring closes at
// 2 x 3.14159, not at 2 pi.
TEST(TubeMeshTest, RingVerticesFollowTheFrameAndTheWrittenAngle)
{
    TubeMesh tube;
    tube.path = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    tube.radius = 2.0f;
    // With 4 sides the angles are k / 3 × 2 × 3.14159 for k = 0..3, so the first and last ring
    // vertices nearly coincide.
    tube.sides = 4.0f;
    tube.Rebuild();
    ASSERT_EQ(tube.vertices.size(), 8u);
    const std::vector<float> angles = {0.0f, 1.0f / 3.0f * 2.0f * 3.14159f, 2.0f / 3.0f * 2.0f * 3.14159f,
                                       3.0f / 3.0f * 2.0f * 3.14159f};
    for (size_t k = 0; k < 4; ++k)
    {
        // Vertices alternate near/far for each angle: the near one is on path[0] and the far one
        // on path[1].
        const TubeVertex& near = tube.vertices[2 * k];
        const TubeVertex& far = tube.vertices[2 * k + 1];
        const glm::vec3 direction(0.0f, std::cos(angles[k]), std::sin(angles[k]));
        const std::string ring = "k = " + std::to_string(k);
        ExpectNear(near.normal, direction, 1e-6f, ring);
        ExpectNear(near.position, 2.0f * direction, 1e-6f, ring);
        ExpectNear(far.position, glm::vec3(1, 0, 0) + 2.0f * direction, 1e-6f, ring);
        EXPECT_EQ(near.uv, glm::vec2(angles[k], 1.0f)) << ring;
        EXPECT_EQ(far.uv, glm::vec2(0.0f, 0.0f)) << ring;
    }
    // Exact comparisons confirm that the closing angle comes from 3.14159 and is not the float
    // value of 2π.
    EXPECT_EQ(tube.vertices[6].uv.x, 6.28318f);
    EXPECT_NE(tube.vertices[6].uv.x, 6.2831855f);
}

TEST(TubeMeshTest, RingDirectionsFallBackOnZAndKeepTheirLengthUnlessNormalised)
{
    // For the diagonal path the unit tangent is (s,0,s); cross(-tangent, z) = (0,s,0), so without
    // normalisation the ring direction has length s = √0.5.
    const float s = std::sqrt(0.5f);
    const struct
    {
        const char* name;
        std::vector<glm::vec3> path;
        bool normalize;
        glm::vec3 firstNormal;
    } cases[] = {
        // Along z the cross product with z vanishes: cross(-z, y) = +x.
        {"along z", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, false, {1, 0, 0}},
        {"along z, normalised", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, true, {1, 0, 0}},
        // Half-way towards z the ring direction keeps the length sqrt(0.5).
        {"diagonal", {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}, false, {0, s, 0}},
        {"diagonal, normalised", {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}, true, {0, 1, 0}},
    };
    for (const auto& c : cases)
    {
        TubeMesh tube;
        tube.path = c.path;
        tube.normalizeNormals = c.normalize;
        tube.Rebuild();
        ASSERT_EQ(tube.vertices.size(), 8u) << c.name;
        ExpectNear(tube.vertices[0].normal, c.firstNormal, 1e-6f, c.name);
        // The position scales the unnormalised direction, so on the diagonal path the ring radius
        // shrinks to radius × s.
        ExpectNear(tube.vertices[0].position, c.path[0] + tube.radius * c.firstNormal, 1e-5f, c.name);
        // No NaN may appear, including along z, where the first cross product is zero and the
        // fallback axis is used.
        for (const TubeVertex& v : tube.vertices)
            EXPECT_FALSE(std::isnan(v.position.x) || std::isnan(v.normal.y)) << c.name;
    }
}

} // namespace
} // namespace QuillonGL
