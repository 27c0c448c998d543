#pragma once

#include "particles/CPUParticleSystem.h"

namespace QuillonGL
{

// Pale particles that rise slowly, fade in over their first second and out over their last.
class FallingParticles : public CPUParticleSystem
{
public:
    void RespawnParticle(Particle& p) override;
    void UpdateParticle(Particle& p, float dt, glm::vec3 cameraPosition) override;
};

} // namespace QuillonGL
