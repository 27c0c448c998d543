#pragma once

#include "support/GLFixture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace QuillonGL::Testing
{

// One frame of the show's nominal 60 a second.
constexpr float sceneFrame = 1.0f / 60.0f;

// Updates `scene` a frame at a time until its clock reaches `until`.
template <class SceneType> void RunUntil(SceneType& scene, float until)
{
    while (scene.time + 0.5f * sceneFrame < until)
        scene.Update(sceneFrame);
}

// The fixture's default framebuffer read back after a scene has drawn into it.
struct Picture
{
    std::vector<uint8_t> rgba = ReadPixels(0, 0, GLTest::width, GLTest::height);

    // The largest colour channel in the rectangle [x0, x1) x [y0, y1), rows counted from the bottom.
    int Brightest(int x0, int y0, int x1, int y1) const
    {
        int best = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c)
                    best = std::max(best, int(rgba[(size_t(y) * GLTest::width + x) * 4 + c]));
        return best;
    }
    // Pixels whose largest channel exceeds `threshold`.
    int LitPixels(int threshold) const
    {
        int lit = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            lit += std::max({rgba[i], rgba[i + 1], rgba[i + 2]}) > threshold ? 1 : 0;
        return lit;
    }
};

} // namespace QuillonGL::Testing
