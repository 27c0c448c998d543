/*
 * Gives the tube haze its numbers: respawn and update pass this variant's constants to the base
 * class's shared fading helpers.
 */
#include "particles/TubeParticles.h"

namespace QuillonGL
{

void TubeParticles::RespawnParticle(Particle& p)
{
    RespawnFadingParticle(p, glm::vec4(0.035f, 0.035f, 0.064f, 0.0f), 3.0f, 10.0f,
                          glm::vec3(-0.5f, -0.25f, 0.0f));
}

void TubeParticles::UpdateParticle(Particle& p, float dt, glm::vec3 cameraPosition)
{
    AgeFadingParticle(p, dt, cameraPosition, 3.0f, 0.1f, 1.0f);
}

} // namespace QuillonGL
