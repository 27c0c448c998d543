#pragma once

#include <glm/glm.hpp>

namespace QuillonGL
{

// One particle, stored by value in its system's list. Plain floats only: the list is sorted by moving
// whole records, so the record stays small (fifteen floats).
struct Particle
{
    glm::vec3 position{0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f, 0.0f, 0.0f};
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec3 scale{1.0f, 1.0f, 1.0f};
    // Seconds left; at or below 0 the particle is dead and its slot can be reused.
    float life = 1.0f;
    // Squared distance from the camera at the last update; -1 marks a dead particle.
    float cameraDistance = -1.0f;
};

static_assert(sizeof(Particle) == 60, "a particle is fifteen tightly packed floats");

} // namespace QuillonGL
