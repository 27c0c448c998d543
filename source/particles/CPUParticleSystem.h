#pragma once

#include "core/Shader.h"
#include "core/UnitQuad.h"
#include "particles/Particle.h"

#include "platform/GL.h"
#include <glm/glm.hpp>

#include <vector>

namespace QuillonGL
{

// A small emitter simulated on the CPU: each living particle is one textured quad drawn with its own
// draw call, in list order. The virtual operations are the hooks the variants use to change how
// particles are born, how they age and in what order they are drawn.
class CPUParticleSystem
{
public:
    CPUParticleSystem() = default;

    // Loads the default programs, sets their sampler to unit 0 and prepares an empty list of at most
    // 5000 particles.
    void Init(GLuint texture);
    // Builds the quad and the initial particles; also called directly by scenes that bring their own
    // program.
    void Prepare();
    // One simulation step: births (counted per call, not per second), ageing, then the sort.
    void Update(float dt, glm::vec3 cameraPosition);
    // Index of a dead slot, a new slot while the list may grow, or 0 when the list is full.
    unsigned int FirstUnusedParticle();

    virtual void RespawnParticle(Particle& p);
    virtual void UpdateParticle(Particle& p, float dt, glm::vec3 cameraPosition);
    virtual void BeginBlend();
    virtual void EndBlend();
    virtual void Draw(glm::mat4 projection, glm::mat4 view);
    virtual void DrawDepth(glm::mat4 projection, glm::mat4 view);
    virtual void SortParticles();

    float spawnRate = 2.0f;
    float spawnAccumulator = 0.0f;
    // Not read by the system; a scene sends it to its depth program.
    float cutThreshold = 0.5f;
    Shader shader;
    Shader depthShader;
    GLuint program = 0;
    GLuint depthProgram = 0;
    GLuint texture = 0;
    unsigned int initialCount = 0;
    unsigned int maxParticles = 0;
    UnitQuad quad;
    std::vector<Particle> particles;
    unsigned int lastUsedParticle = 0;
    glm::vec3 offset{0.0f, 0.0f, 0.0f};
    glm::vec3 emitterPosition{0.0f, 0.0f, 0.0f};
    glm::vec3 particleScale{0.0f, 0.0f, 0.0f};

protected:
    // Birth shared by the variants that fade in: two discarded draws, then life, then scale; the
    // particle starts at the emitter with the given colour (alpha 0) and velocity.
    void RespawnFadingParticle(Particle& p, glm::vec4 color, float baseLife, float lifeSpread,
                               glm::vec3 velocity);
    // Ageing shared by the variants that fade in and out around a life threshold.
    static void AgeFadingParticle(Particle& p, float dt, glm::vec3 cameraPosition, float threshold,
                                  float rate, float ceiling);
    static float SquaredDistance(glm::vec3 a, glm::vec3 b);
    void DrawParticles(GLuint withProgram, glm::mat4 projection, glm::mat4 view, bool colourPass);
};

} // namespace QuillonGL
