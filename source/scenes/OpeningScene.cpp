/*
 * Runs the impact scene on one clock. Init loads every model, shader and texture, sets each
 * program's sampler units and lays out forty rings and the tube mesh. Update advances the fall,
 * the break into shell and fragments, the floor's threshold, the tube's growth and the camera, and
 * also uploads tube uniforms and rebuilds the tube's buffer, so it needs the GL context current.
 * Render draws the backdrop, DrawGeometry's objects and the particles into sceneTarget and
 * finishes with bloom and vignette. The matrix helpers read only state Update leaves behind, so
 * Update runs before Render each frame.
 */
#include "scenes/OpeningScene.h"

#include "core/Backdrop.h"
#include "core/TargetPool.h"
#include "core/TextureLoaders.h"
#include "core/TextureUnits.h"
#include "core/Uniforms.h"
#include "fx/GlowFinish.h"
#include "music/BeatClock.h"

#include "platform/GL.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QuillonGL
{

OpeningScene::~OpeningScene() {}

void OpeningScene::Init(int width, int height, MusicStream* music, BeatClock* beat)
{
    this->width = width;
    this->height = height;
    this->music = music;
    this->beat = beat;
    nearPlane = 4.0f;
    farPlane = 30.0f;

    sphereModel.Load("data/s.qvx");
    shellModel.Load("data/sh.obj");
    ringModel.Load("data/ring2.obj");
    ringGlowModel.Load("data/ring2Glow.obj");
    tunnelModel.Load("data/tunnel.obj");
    planeModel.Load("data/cantBeBotheredPlane.obj");
    for (int k = 0; k < 5; ++k)
        shardModels[k].Load("data/s" + std::to_string(k + 1) + ".obj");
    skybox = SharedSkyboxCubemap(sharedSkybox);

    // No depth target, blur or depth of field: this scene never applies them, so nothing would read them.
    TargetPool::Init(targets, sceneTarget, width, height, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);

    sphereShader = Shader("data/Shaders/Opening/blackSphere.vs", "data/Shaders/Opening/blackSphere.fs");
    screenShader = Shader("data/Shaders/screenQuadShader.vs", "data/Shaders/screenQuadShader.fs");
    tubeShader = Shader("data/Shaders/Opening/tubeShader.vs", "data/Shaders/Opening/tubeShader.fs");
    textShader = Shader("data/Shaders/Intro/text.vs", "data/Shaders/Intro/text.fs");
    floorShader = Shader("data/Shaders/Opening/floor.vs", "data/Shaders/Opening/floor.fs");
    uiShader = Shader("data/Shaders/ui.vs", "data/Shaders/ui.fs");
    ringShader = Shader("data/Shaders/Intro/ring.vs", "data/Shaders/Intro/ring.fs");
    testShader = Shader("data/Shaders/Intro/testPo.vs", "data/Shaders/Intro/testPo.fs");
    particleShader = Shader("data/Shaders/Particles/basicNoBillboard.vs", "data/Shaders/Particles/basic.fs");
    bloom.Init(width, height, targets);
    vignette.Init(width, height, targets);

    backgroundTexture.Load("data/opBg.jpg", true);
    floorTexture.Load("data/opFloor.jpg", false);
    ringDiffuseTexture.Load("data/ringDiffuse.jpg", false);
    ringNormalTexture.Load("data/ringNormal.jpg", false);
    spillTexture.Load("data/spill.jpg", false);
    textTexture.Load("data/text2.png", true);
    greetsTexture.Load("data/greets.jpg", false);
    pollenTexture.Load("data/pollen.png", true);
    screenQuad.Build();
    floorQuad.Build();

    // Sampler units are set once per program; DrawGeometry and Render bind the matching textures
    // to those same units every frame.
    glUseProgram(sphereShader.ID);
    SetUniform(sphereShader.ID, "tubeTexture", 0);
    glUseProgram(floorShader.ID);
    SetUniform(floorShader.ID, "floorMap", 0);
    SetUniform(floorShader.ID, "spillMap", 1);
    SetUniform(floorShader.ID, "greetMap", 2);
    glUseProgram(uiShader.ID);
    SetUniform(uiShader.ID, "uiTexture", 0);
    glUseProgram(tubeShader.ID);
    SetUniform(tubeShader.ID, "ringDiffuseMap", 0);
    SetUniform(tubeShader.ID, "ringNormalMap", 1);
    // The rings' program needs its own two units: left unset, both samplers read unit 0 and the rings take
    // the floor picture for their relief.
    glUseProgram(ringShader.ID);
    SetUniform(ringShader.ID, "ringDiffuseMap", 0);
    SetUniform(ringShader.ID, "ringNormalMap", 1);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    // DrawGeometry doubles the sphere's base by glow and adds the white impact flash; the floor's
    // colour goes up unchanged.
    sphereFlashBase = glm::vec3(0.4f, 0.4f, 0.5f);
    floorFlashColor = glm::vec3(0.4f, 0.4f, 0.4f);

    // The constructor's position is replaced at once, and Update places or steers the camera every
    // frame, so these values only matter before the first Update.
    camera = Camera(glm::vec3(0.0f, 0.0f, 8.0f));
    camera.SetPosition(glm::vec3(0.0f, 0.0f, 10.0f));
    camera.lookAt = glm::vec3(0.0f, 5.0f, 0.0f);
    UpdateProjection(camera.projection);

    rings.clear();
    // Forty rings spaced 8 apart, from y = 10 to y = 322; a ring's x holds its spin angle in
    // degrees (set in Update) and its y holds its height.
    for (int i = 0; i < 40; ++i)
        rings.emplace_back(0.0f, 8.0f * static_cast<float>(i) + 10.0f, 0.0f);
    // A ring falling below 0 reappears at 312, which is 39 spacings up.
    ringWrapHeight = 8.0f * 39.0f;
    // One position per fragment model, all at the origin until Update makes them follow the
    // falling sphere.
    shards.assign(5, glm::vec3(0.0f));

    fadeAmount = 1.0f;
    // At 15 units a second the sphere takes about 2.7 s to fall from 40 to its rest at -0.7.
    sphereDrop = 40.0f;
    threshold = 1.0f;

    // The default coil is longer than any path Update grows, so the buffer built from it holds them all.
    tube.radius = 0.2f;
    tube.sides = 17.0f;
    tube.normalizeNormals = true;
    tube.GenerateDefaultPath(0.0f);
    tube.Rebuild();
    tube.drawMode = GL_TRIANGLE_STRIP;
    tube.Build();

    particles.Init(pollenTexture.id);
    particles.offset = glm::vec3(0.0f, -1.0f, 0.0f);
    particles.particleScale = glm::vec3(0.3f);
    // Nothing rises before the impact.
    particles.spawnRate = 0.0f;
}

glm::vec3 OpeningScene::TubePoint(float x, float r)
{
    // Y is x itself, so points stack upward as x grows, while X and Z sway scaled by r; the cos(r)
    // term shifts Z by a constant for a given r. Example x = 0, r = 0.5: (0.5·(1 + 0 + sin 1.6),
    // 0, 0.5·(1 + cos 0.5)) ≈ (1.0, 0, 0.94).
    return glm::vec3(r * (std::cos(x / 5.0f) + std::sin(x) + std::sin(x + 1.6f)), x,
                     r * (std::cos(x) - std::sin(x / 5.0f) + std::cos(r)));
}

glm::mat4 OpeningScene::HeadRotation(glm::vec3 prev, glm::vec3 head)
{
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 step = head - prev;
    if (glm::dot(step, step) < 1e-12f || glm::length(glm::cross(glm::normalize(step), up)) < 1e-6f)
        return glm::mat4(1.0f);
    // lookAt builds a view matrix whose rotation takes world to eye space; transposing that
    // rotation inverts it, carrying the eye's -Z onto prev → head, and the quaternion round trip
    // keeps only the rotation.
    const glm::mat3 turn = glm::transpose(glm::mat3(glm::lookAt(prev, head, up)));
    return glm::mat4_cast(glm::quat_cast(turn));
}

void OpeningScene::Update(float dt)
{
    time += dt;
    deltaTime = dt;
    const float t = time;

    // Each beat is consumed here by clearing the flag, and it restarts the floor's shock wave from
    // just below zero.
    if (beat != nullptr && beat->beatFlag)
    {
        beat->beatFlag = false;
        beatCount += 1;
        shockwave = -0.02f;
    }
    // beatCount starts at -4, so the first four beats count up to 0 and the fifth reaches 1; after
    // that each beat flips it between 1 and 0, since 2 wraps to 0.
    if (beatCount > 1)
        beatCount = 0;

    // The tube: its newest 16 units of path, the radius widening from 0.5 to 2 along the way up.
    tube.path.clear();
    // The path starts up to 16 units below the head (never below x = -1) and ends just past
    // tubeProgress. At tubeProgress 0 that is x = -1, -0.92, … about 15 points ending near 0.12;
    // at 20 it runs from 4 to about 20.2.
    float x = std::max(0.0f, tubeProgress - 15.0f) - 1.0f;
    float r = 0.0f;
    while (tubeProgress + 0.2f > x)
    {
        // The radius factor is 0.5 up to x = 5, then rises linearly to 2 at x = 8. The loop always
        // pushes at least one point, because its start is at most tubeProgress - 1.
        r = std::max(0.5f, std::min(2.0f, 0.5f * x - 2.0f));
        tube.path.push_back(TubePoint(x, r));
        tubeHeadParam = x;
        x += 0.08f;
    }
    // The head and the point 0.1 before it use the last point's radius; HeadMatrix places the head
    // at the earlier point and turns it toward the later one.
    tubeHeadPrev = TubePoint(tubeHeadParam - 0.1f, r);
    tubeHead = TubePoint(tubeHeadParam, r);

    // Uniforms stay with their program, so the values set here are still in place when
    // DrawGeometry draws the tube.
    glUseProgram(tubeShader.ID);
    SetUniform(tubeShader.ID, "sizePos", tubeHead);
    SetUniform(tubeShader.ID, "pulseColor", glm::vec3(0.2f, 0.2f, 0.5f));
    // The mesh is rebuilt from the new path and uploaded into the buffer Init sized.
    tube.Rebuild();
    tube.UpdateBuffer();

    sphereDrop -= 15.0f * dt;
    if (sphereDrop < -0.7f)
    {
        sphereDrop = -0.7f;
        landed = true;
    }

    // Each fragment's step also slows the others: the spread grows five times a frame until it stops.
    for (size_t k = 0; k < shards.size(); ++k)
    {
        // Until the landing every fragment sits at the sphere's height; on the landing frame this
        // branch is already skipped, so they keep the previous frame's height.
        if (!landed)
        {
            shards[k] = glm::vec3(0.0f, sphereDrop, 0.0f);
        }
        else if (shardSpread < 50.0f)
        {
            // For each fragment, shardSpread grows by 10·dt and the fragment moves
            // 100·dt/shardSpread along (sin k, cos k). Example dt = 0.02, first step: spread 1.2,
            // and fragment 0 moves about 1.67 along +Z. Going from 1 to 50 at 50·dt a frame, the
            // spread stops after about a second.
            shardSpread += 10.0f * dt;
            const float angle = static_cast<float>(k);
            shards[k] += glm::vec3(100.0f * std::sin(angle) * dt / shardSpread, 0.0f,
                                   100.0f * std::cos(angle) * dt / shardSpread);
        }
    }

    // This reads the threshold before this frame's change, so glow trails it by a frame; after the
    // clamp it is 0.5 before the impact and 0 once threshold is 0.5 or less.
    glow = threshold - 0.5f;

    // Firing at -0.49 means the impact can come a frame before the landing clamp at -0.7.
    if (static_cast<double>(sphereDrop) <= -0.49)
    {
        if (!impactDone)
        {
            // This runs once: the threshold drops by 0.1 and the flash jumps to 5. Afterwards the
            // threshold sinks 0.05 a second down to 0.2, so going from 0.9 to 0.2 takes 14 s.
            threshold -= 0.1f;
            impactDone = true;
            impactFlash = 5.0f;
        }
        threshold = std::max(0.2f, threshold - 0.05f * dt);
        // The shock wave grows only after the impact; each beat sets it back to -0.02.
        shockwave += 1.5f * dt;
    }

    // A flash of 5 dies away in half a second.
    impactFlash = std::max(0.0f, impactFlash - 10.0f * dt);
    glow = std::clamp(glow, 0.0f, 1.0f);

    // fadeAmount falls from 1 to 0 over the first two seconds and climbs back from 23.5 s,
    // reaching 1 a second later; the clamp below keeps it within 0..1.
    if (t < 2.0f)
        fadeAmount -= dt;
    else if (t > 23.5f)
        fadeAmount += dt;

    // The tube starts growing at 10 s, one path unit a second.
    if (t > 10.0f)
        tubeProgress += dt;

    camera.targetPosition = glm::vec3(0.0f, 4.0f, 10.0f);
    camera.targetLookAt = glm::vec3(0.0f);
    // After 18 s both the camera's position and its look target are steered toward the tube's
    // head.
    if (t > 18.0f)
    {
        camera.targetLookAt = tubeHead;
        camera.targetPosition = tubeHead;
        camera.moveSpeed = 0.5f;
    }
    else
    {
        // Placed, not glided: a beat that changes the orbit is a cut.
        const glm::vec3 p = beatCount < 1
                                ? glm::vec3(10.0f * std::sin(t / 4.0f), 4.0f, 10.0f * std::cos(t / 4.0f))
                                : glm::vec3(6.0f * std::cos(t / 8.0f), 1.0f, 10.0f * std::sin(t / 8.0f));
        // A beatCount below 1 gives a circle of radius 10 at height 4; a count of 1 gives a 6 by
        // 10 ellipse at height 1, turning at half the angular speed.
        camera.SetPosition(p);
    }

    if (t > 24.5f && t < 25.0f)
    {
        // For this half second the camera is put back on the wide orbit each frame, while its
        // targets stay on the head.
        camera.SetPosition(glm::vec3(10.0f * std::sin(t / 8.0f), 4.0f, 10.0f * std::cos(t / 8.0f)));
    }

    if (t > 25.0f)
    {
        // From 25 s the rings accelerate downward, their speed growing by 1 unit per second every
        // second.
        ringFallSpeed += dt;
        camera.moveSpeed = 1.0f;
        camera.lookSpeed = 2.0f;
    }

    fadeAmount = std::clamp(fadeAmount, 0.0f, 1.0f);
    camera.Update(dt);

    lightPosition = glm::vec3(-10.0f, 0.0f, 1.0f);

    for (size_t i = 0; i < rings.size(); ++i)
    {
        // The spin swings between -360 and 360 degrees, with a phase offset by ring index.
        rings[i].x = 360.0f * std::sin(static_cast<float>(i) / 10.0f + t / 20.0f);
        rings[i].y -= ringFallSpeed * dt;
        if (rings[i].y < 0.0f)
            rings[i].y = ringWrapHeight;
    }

    // The emitter wanders over a square that widens as the floor's threshold sinks.
    const float a = static_cast<float>(std::rand() % 1000 - 500) / 500.0f;
    // a and b lie in [-1, 0.998]. At threshold 1 the square has no size and the emitter sits at
    // the origin; at the threshold's floor of 0.2 its half-width is 6.4.
    const float b = static_cast<float>(std::rand() % 1000 - 500) / 500.0f;
    particles.emitterPosition = glm::vec3(8.0f * a * (1.0f - threshold), 0.0f, 8.0f * b * (1.0f - threshold));
    particles.Update(dt, camera.position);

    if (impactDone)
    {
        // As the threshold sinks, particles come fewer but live longer: at 0.9 the spawn rate is
        // 1.6 and the life 1.4; at 0.2 they are 0.2 and 4.2.
        particles.spawnRate = 2.0f * threshold - 0.2f;
        particles.baseLife = 4.0f * (1.0f - threshold) + 1.0f;
    }
}

glm::mat4 OpeningScene::FloorMatrix() const
{
    // glm composes right to left, so the quad is first turned a quarter turn about X, then scaled
    // by 10, then lowered to y = -2.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -2.0f, 0.0f));
    m = glm::scale(m, glm::vec3(10.0f));
    return glm::rotate(m, glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
}

glm::mat4 OpeningScene::SphereMatrix() const
{
    // At rest sphereDrop is -0.7, so the centre sits at -0.8.
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, sphereDrop - 0.1f, 0.0f));
    return glm::scale(m, glm::vec3(1.3f));
}

glm::mat4 OpeningScene::ShardMatrix(int k) const
{
    return glm::scale(glm::translate(glm::mat4(1.0f), shards[size_t(k)]), glm::vec3(shardScale));
}

glm::mat4 OpeningScene::TubeMatrix() const
{
    // The tube grows about its base point (0, -0.5, 0): scale 0 while tubeProgress is 0, 0.5 at
    // 12.5, and full from 25.
    const float g = std::min(1.0f, tubeProgress / 25.0f);
    return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -0.5f, 0.0f)), glm::vec3(g));
}

glm::mat4 OpeningScene::HeadMatrix() const
{
    // Built on TubeMatrix, so the head grows and shifts with the tube; it is squashed along its
    // local Z, which HeadRotation turns along the path.
    const glm::mat4 m = glm::translate(TubeMatrix(), tubeHeadPrev) * HeadRotation(tubeHeadPrev, tubeHead);
    return glm::scale(m, glm::vec3(0.9f, 0.9f, 0.2f));
}

glm::mat4 OpeningScene::RingMatrix(int i) const
{
    const glm::vec3& ring = rings[size_t(i)];
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, ring.y, 0.0f));
    m = glm::scale(m, glm::vec3(0.75f));
    // The spin about Y by the ring's x, in degrees, is applied before the 0.75 scale and the lift.
    return glm::rotate(m, glm::radians(ring.x), glm::vec3(0.0f, 1.0f, 0.0f));
}

void OpeningScene::SetCamera(unsigned int program) const
{
    SetUniform(program, "view", camera.view);
    SetUniform(program, "projection", camera.projection);
}

void OpeningScene::SetLighting(unsigned int program) const
{
    SetUniform(program, "lightPos", lightPosition);
    SetUniform(program, "viewPos", camera.position);
}

void OpeningScene::DrawGeometry(const Shader& program)
{
    const unsigned int id = program.ID;
    glUseProgram(floorShader.ID);
    SetUniform(floorShader.ID, "model", FloorMatrix());
    BindTexture2D(0, floorTexture.id);
    BindTexture2D(1, spillTexture.id);
    BindTexture2D(2, greetsTexture.id);
    SetCamera(floorShader.ID);
    SetLighting(floorShader.ID);
    SetUniform(floorShader.ID, "threshold", threshold);
    SetUniform(floorShader.ID, "shockwave", shockwave);
    SetUniform(floorShader.ID, "flashColor", floorFlashColor);
    floorQuad.Draw();

    glActiveTexture(GL_TEXTURE0);
    glUseProgram(id);
    SetUniform(id, "model", SphereMatrix());
    // Scaling by threshold - 0.2 shrinks this value as the floor's threshold sinks, down to 0 at
    // its floor. Example time 10, threshold 0.6: 10 / 5 · 0.4 = 0.8.
    SetUniform(id, "time",
               static_cast<float>(static_cast<double>(time) / 5.0 * (static_cast<double>(threshold) - 0.2)));
    SetUniform(id, "noiseScale", 0.0f);
    // Before the impact glow is 0.5, giving exactly sphereFlashBase; at the impact 5 is added on
    // every channel and decays with impactFlash.
    SetUniform(id, "flashColor", 2.0f * glow * sphereFlashBase + glm::vec3(impactFlash));
    if (landed)
    {
        // The shell is placed by SphereMatrix, set just above.
        shellModel.Draw(program, true);
        // The fragments add to the picture by their own colour, so they read as glints rather than as
        // solid pieces.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR);
        glBlendEquation(GL_FUNC_ADD);
        glUseProgram(id);
        SetCamera(id);
        SetLighting(id);
        for (int k = 0; k < 5; ++k)
        {
            SetUniform(id, "model", ShardMatrix(k));
            shardModels[k].Draw(program, true);
        }
        glDisable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
    }
    else
    {
        sphereModel.Draw(program, true);
    }

    glUseProgram(textShader.ID);
    SetUniform(textShader.ID, "model", HeadMatrix());
    SetCamera(textShader.ID);
    SetLighting(textShader.ID);
    // The head reuses the sphere mesh, flattened by HeadMatrix.
    sphereModel.Draw(textShader, true);

    glUseProgram(tubeShader.ID);
    SetUniform(tubeShader.ID, "model", TubeMatrix());
    SetCamera(tubeShader.ID);
    SetLighting(tubeShader.ID);
    glBindVertexArray(tube.vao);
    glBindBuffer(GL_ARRAY_BUFFER, tube.vbo);
    // The tube buffer was sized in Init from the default coil, so the count is capped at what that
    // buffer holds.
    glDrawArrays(tube.drawMode, 0,
                 static_cast<GLsizei>(std::min(tube.vertices.size(), tube.bufferVertexCount)));
    glBindVertexArray(0);

    for (int i = 0; i < static_cast<int>(rings.size()); ++i)
    {
        glUseProgram(ringShader.ID);
        SetCamera(ringShader.ID);
        SetUniform(ringShader.ID, "model", RingMatrix(i));
        SetLighting(ringShader.ID);
        BindTexture2D(0, floorTexture.id);
        BindTexture2D(1, ringNormalTexture.id);
        ringModel.Draw(ringShader, true);
    }
}

void OpeningScene::Render()
{
    // No depth pre-pass: only a depth of field would read it, and this scene has none.
    glUseProgram(screenShader.ID);
    // The backdrop goes in unfaded; the fade reaches the picture only through GlowFinish.
    SetUniform(screenShader.ID, "fadeAmount", 0.0f);
    DrawBackdrop(sceneTarget, screenShader, screenQuad, backgroundTexture.id);
    glUseProgram(sphereShader.ID);
    // The camera and lighting uniforms set here survive DrawGeometry's switches to other programs,
    // since uniforms belong to their program.
    SetUniform(sphereShader.ID, "skybox", 0);
    BindCubeMap(0, skybox);
    SetCamera(sphereShader.ID);
    SetLighting(sphereShader.ID);
    DrawGeometry(sphereShader);

    particles.Draw(camera.projection, camera.view);

    GlowFinish(bloom, vignette, sceneTarget.colorTexture, screenShader, screenQuad, fadeAmount);
}

void OpeningScene::OnResize(int width, int height)
{
    this->width = width;
    this->height = height;
    glViewport(0, 0, width, height);
    UpdateProjection(camera.projection);
    // The scene target is rebuilt with the same formats Init gave it.
    sceneTarget.Init(width, height, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);
    bloom.target.Resize(width, height);
    vignette.target.Resize(width, height);
}

} // namespace QuillonGL
