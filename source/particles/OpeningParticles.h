#pragma once

#include "particles/CPUParticleSystem.h"

namespace QuillonGL
{

// Particles rising from the impact: never more than 60% opaque, and drawn farthest first so the
// overlapping sprites blend in a stable order as the camera circles.
class OpeningParticles : public CPUParticleSystem
{
public:
    void RespawnParticle(Particle& p) override;
    void UpdateParticle(Particle& p, float dt, glm::vec3 cameraPosition) override;
    void SortParticles() override;

    // Fixed part of a newborn's lifetime; the scene lengthens it as the impact settles.
    float baseLife = 1.0f;
};

} // namespace QuillonGL
