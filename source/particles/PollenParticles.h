#pragma once

#include "particles/CPUParticleSystem.h"

namespace QuillonGL
{

// Long-lived pollen drifting sideways; fully opaque from birth and fading over its last second.
class PollenParticles : public CPUParticleSystem
{
public:
    // Leaves the slot's scale as it was.
    void RespawnParticle(Particle& p) override;
};

} // namespace QuillonGL
