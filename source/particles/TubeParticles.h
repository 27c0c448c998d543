#pragma once

#include "particles/CPUParticleSystem.h"

namespace QuillonGL
{

// A faint, drifting haze: long lives and a fade ten times slower than the other variants, so short-lived
// particles may never become fully visible.
class TubeParticles : public CPUParticleSystem
{
public:
    void RespawnParticle(Particle& p) override;
    void UpdateParticle(Particle& p, float dt, glm::vec3 cameraPosition) override;
};

} // namespace QuillonGL
