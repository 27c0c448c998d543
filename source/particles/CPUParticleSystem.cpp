/*
 * Simulates and draws a CPU particle list whose slots are reused rather than freed. Update puts
 * births into dead slots found by a circular scan from the last used slot, ages every particle,
 * then sorts the list; Draw and DrawDepth then issue one draw per living particle. The virtual
 * birth, ageing and sort steps are replaced by the variants, which share the fading helpers here.
 * Because the list is re-sorted each step, lastUsedParticle is only where the scan starts, not a
 * handle to a particle.
 */
#include "particles/CPUParticleSystem.h"

#include "core/FillCounter.h"
#include "core/Uniforms.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstdlib>

namespace QuillonGL
{

namespace
{

// Returns 0.00 to 0.99 in steps of 0.01, using one rand() draw.
float RandomPercent()
{
    return static_cast<float>(std::rand() % 100) / 100.0f;
}

// A velocity component in [-0.1, 0.098].
float RandomDrift()
{
    return static_cast<float>(std::rand() % 100 - 50) / 50.0f / 10.0f;
}

} // namespace

void CPUParticleSystem::Init(GLuint texture)
{
    shader = Shader("data/Shaders/Particles/basic.vs", "data/Shaders/Particles/basic.fs");
    depthShader = Shader("data/Shaders/Particles/basicDepth.vs", "data/Shaders/Particles/basicDepth.fs");
    // Both programs get their sampler on unit 0, where DrawParticles binds the texture.
    for (GLuint id : {shader.ID, depthShader.ID})
    {
        glUseProgram(id);
        SetUniform(id, "uiTexture", 0);
    }
    program = shader.ID;
    depthProgram = depthShader.ID;
    this->texture = texture;
    initialCount = 0;
    // With initialCount 0, Prepare adds nothing, and the list grows by one slot per birth up to
    // maxParticles.
    maxParticles = 5000;
    Prepare();
}

void CPUParticleSystem::Prepare()
{
    quad.Build();
    // Appends rather than replaces, so a second Prepare adds initialCount more default particles,
    // each alive with life 1.
    particles.insert(particles.end(), initialCount, Particle{});
    particleScale = glm::vec3(0.1f);
}

void CPUParticleSystem::Update(float dt, glm::vec3 cameraPosition)
{
    unsigned int births = 0;
    if (spawnRate < 1.0f)
    {
        // Counted per call: a rate of 0.8 gives a birth every second frame whatever the frame time,
        // and the remainder is dropped rather than carried.
        spawnAccumulator += spawnRate;
        // Strictly over 1: a rate of 0.5 reaches 0.5, then 1.0 (no birth), then 1.5, so a birth
        // comes every third call.
        if (spawnAccumulator > 1.0f)
        {
            spawnAccumulator = 0.0f;
            births = 1;
        }
    }
    else
    {
        // Truncated: a rate of 2.7 gives two births per call.
        births = static_cast<unsigned int>(spawnRate);
    }
    for (unsigned int n = 0; n < births; ++n)
    {
        unsigned int i = FirstUnusedParticle();
        // Only a list that is empty and may not grow has no slot to give.
        if (i < particles.size())
            RespawnParticle(particles[i]);
    }

    for (Particle& p : particles)
    {
        // Dead particles keep losing life too, which is harmless since only the sign matters;
        // newborns from this call age by dt at once.
        p.life -= dt;
        if (p.life > 0.0f)
            UpdateParticle(p, dt, cameraPosition);
        else
            p.cameraDistance = -1.0f;
    }

    SortParticles();
}

unsigned int CPUParticleSystem::FirstUnusedParticle()
{
    const auto count = static_cast<unsigned int>(particles.size());
    // The clamp keeps the scan in range if lastUsedParticle lies past the end of the list.
    const unsigned int start = std::min(lastUsedParticle, count);
    unsigned int found = count;
    // Scans from start to the end, then from 0 up to start, so the first dead slot at or after the
    // last used one wins.
    for (unsigned int i = start; i < count && found == count; ++i)
        if (particles[i].life <= 0.0f)
            found = i;
    for (unsigned int i = 0; i < start && found == count; ++i)
        if (particles[i].life <= 0.0f)
            found = i;
    if (found == count)
    {
        // On growth, found stays at the old count, which is the new element's index after
        // emplace_back.
        if (count < maxParticles)
            particles.emplace_back();
        else
            found = 0; // full: the oldest slot in the scan order is overwritten even though it lives
    }
    lastUsedParticle = found;
    return found;
}

void CPUParticleSystem::RespawnParticle(Particle& p)
{
    // Discarding one draw fixes the order of draws for each birth: discard, colour, then three
    // drift draws.
    std::rand();
    // b lies in [0.5, 1.49], so blue gets b and red and green half of it.
    const float b = RandomPercent() + 0.5f;
    p.color = glm::vec4(0.5f * b, 0.5f * b, b, 1.0f);
    p.position = emitterPosition;
    p.life = 3.0f;
    const float x = RandomDrift();
    // Shifted down by 0.1 to [-0.2, -0.002], so default particles always sink.
    const float y = RandomDrift() - 0.1f;
    const float z = RandomDrift();
    p.velocity = glm::vec3(x, y, z);
}

void CPUParticleSystem::UpdateParticle(Particle& p, float dt, glm::vec3 cameraPosition)
{
    p.position += p.velocity * dt;
    // Alpha follows the remaining life: with a life of 3 a particle stays opaque for 2 seconds,
    // then fades over its last one.
    p.color.a = std::clamp(p.life, 0.0f, 1.0f);
    p.cameraDistance = SquaredDistance(p.position, cameraPosition);
}

void CPUParticleSystem::BeginBlend()
{
    glEnable(GL_BLEND);
    // Weighted by alpha and added, so overlapping sprites brighten rather than hide each other.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

void CPUParticleSystem::EndBlend()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
}

void CPUParticleSystem::Draw(glm::mat4 projection, glm::mat4 view)
{
    const FillSection section("particles");
    BeginBlend();
    DrawParticles(program, projection, view, true);
    EndBlend();
}

void CPUParticleSystem::DrawDepth(glm::mat4 projection, glm::mat4 view)
{
    // Sets no blend state and skips the colour uniforms and the per-particle scale.
    DrawParticles(depthProgram, projection, view, false);
}

void CPUParticleSystem::SortParticles()
{
    // Sorts ascending by z with dead particles included; the draw loop skips the dead wherever
    // they fall.
    std::sort(particles.begin(), particles.end(),
              [](const Particle& a, const Particle& b) { return a.position.z < b.position.z; });
}

void CPUParticleSystem::RespawnFadingParticle(Particle& p, glm::vec4 color, float baseLife, float lifeSpread,
                                              glm::vec3 velocity)
{
    std::rand();
    std::rand();
    p.position = emitterPosition;
    p.color = color;
    // Spread times the draw, then divided, as the other lifetimes are: the rounding matches theirs.
    // (spread * draw) / 100, not spread * (draw / 100): the two round apart for a spread of 10.
    p.life = baseLife + lifeSpread * static_cast<float>(std::rand() % 100) / 100.0f;
    p.velocity = velocity;
    // Drawn after the life, giving a scale in [0.3, 1.29].
    p.scale = glm::vec3(RandomPercent() + 0.3f);
}

void CPUParticleSystem::AgeFadingParticle(Particle& p, float dt, glm::vec3 cameraPosition, float threshold,
                                          float rate, float ceiling)
{
    // Alpha climbs while life is above the threshold and falls after it. At a rate of 1.1 and a
    // ceiling of 1, it reaches full alpha after about 0.91 s.
    if (p.life > threshold)
        p.color.a += rate * dt;
    else
        p.color.a -= rate * dt;
    p.position += p.velocity * dt;
    p.color.a = std::clamp(p.color.a, 0.0f, ceiling);
    p.cameraDistance = SquaredDistance(p.position, cameraPosition);
}

float CPUParticleSystem::SquaredDistance(glm::vec3 a, glm::vec3 b)
{
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

void CPUParticleSystem::DrawParticles(GLuint withProgram, glm::mat4 projection, glm::mat4 view,
                                      bool colourPass)
{
    glUseProgram(withProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    SetUniform(withProgram, "view", view);
    SetUniform(withProgram, "projection", projection);

    // Every particle shares this one system translation, then moves by its position and is scaled
    // by particleScale.
    const glm::mat4 systemModel = glm::translate(glm::mat4(1.0f), offset);
    for (const Particle& p : particles)
    {
        if (p.life <= 0.0f)
            continue;
        glm::mat4 model = glm::scale(glm::translate(systemModel, p.position), particleScale);
        if (colourPass)
        {
            SetUniform(withProgram, "setColor", glm::vec3(p.color));
            SetUniform(withProgram, "alpha", p.color.a);
            SetUniform(withProgram, "particleScale", particleScale.x);
            // The per-particle scale applies only in the colour pass.
            model = glm::scale(model, p.scale);
        }
        SetUniform(withProgram, "model", model);
        // Each particle binds the quad's VAO and draws six vertices, two triangles.
        glBindVertexArray(quad.vao);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
    }
}

} // namespace QuillonGL
