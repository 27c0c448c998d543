#include "particles/OpeningParticles.h"

#include <algorithm>

namespace QuillonGL
{

void OpeningParticles::RespawnParticle(Particle& p)
{
    RespawnFadingParticle(p, glm::vec4(0.2f, 0.2f, 0.3f, 0.0f), baseLife, 1.0f, glm::vec3(0.0f, 0.5f, 0.0f));
}

void OpeningParticles::UpdateParticle(Particle& p, float dt, glm::vec3 cameraPosition)
{
    AgeFadingParticle(p, dt, cameraPosition, 1.0f, 1.1f, 0.6f);
}

void OpeningParticles::SortParticles()
{
    // Dead particles carry a distance of -1 and so end up last.
    std::sort(particles.begin(), particles.end(),
              [](const Particle& a, const Particle& b) { return a.cameraDistance > b.cameraDistance; });
}

} // namespace QuillonGL
