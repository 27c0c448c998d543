/*
 * Births particles moving up one unit per second for 3 to 3.99 s; alpha climbs to 1, then drops
 * over the last second.
 */
#include "particles/FallingParticles.h"

namespace QuillonGL
{

void FallingParticles::RespawnParticle(Particle& p)
{
    RespawnFadingParticle(p, glm::vec4(0.2f, 0.2f, 0.3f, 0.0f), 3.0f, 1.0f, glm::vec3(0.0f, 1.0f, 0.0f));
}

void FallingParticles::UpdateParticle(Particle& p, float dt, glm::vec3 cameraPosition)
{
    AgeFadingParticle(p, dt, cameraPosition, 1.0f, 1.1f, 1.0f);
}

} // namespace QuillonGL
