/*
 * Pollen drifts left one unit per second with a vertical speed in [-1, 0.98], lives 5 to 14.9 s
 * and starts fully opaque.
 */
#include "particles/PollenParticles.h"

#include <cstdlib>

namespace QuillonGL
{

void PollenParticles::RespawnParticle(Particle& p)
{
    // One draw is discarded, then colour, life and vertical speed each take one draw.
    std::rand();
    const float b = static_cast<float>(std::rand() % 100) / 100.0f + 0.5f;
    const float life = 5.0f + 10.0f * static_cast<float>(std::rand() % 100) / 100.0f;
    const float vertical = static_cast<float>(std::rand() % 100 - 50) / 50.0f;
    p.position = emitterPosition;
    p.color = glm::vec4(0.5f * b, 0.5f * b, b, 1.0f);
    p.life = life;
    p.velocity = glm::vec3(-1.0f, vertical, 0.0f);
}

} // namespace QuillonGL
