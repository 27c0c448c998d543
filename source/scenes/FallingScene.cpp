#include "scenes/FallingScene.h"

#include "core/Angles.h"
#include "core/Backdrop.h"
#include "core/TargetPool.h"
#include "core/TextureLoaders.h"
#include "core/TextureUnits.h"
#include "core/Uniforms.h"
#include "fx/GlowFinish.h"
#include "music/BeatClock.h"
#include "music/MusicStream.h"
#include "music/SpectrumBin.h"

#include "platform/GL.h"
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdlib>

namespace QuillonGL
{

namespace
{

constexpr int envMapSize = 1024;

// The environment capture's own lens: 40 passed as radians (a vertical field of about 132 degrees) on a
// square face.
glm::mat4 CaptureProjection()
{
    return glm::perspective(40.0f, 1.0f, 1.0f, 1000.0f);
}

} // namespace

FallingScene::~FallingScene() {}

void FallingScene::Init(int width, int height, MusicStream* music, BeatClock* beat)
{
    this->width = width;
    this->height = height;
    this->music = music;
    this->beat = beat;
    nearPlane = 1.0f;
    farPlane = 1000.0f;

    sphereModel.Load("data/s.qvx");
    ringModel.Load("data/ring2.obj");
    ringGlowModel.Load("data/ring2Glow.obj");
    tunnelModel.Load("data/tunnel.obj");
    skybox = SharedSkyboxCubemap(sharedSkybox);
    envMap.Init(envMapSize, envMapSize);

    // No depth target, blur or depth of field: this scene never applies them, so nothing would read them.
    TargetPool::Init(targets, sceneTarget, width, height, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);

    sphereShader = Shader("data/Shaders/Intro/blackSphere.vs", "data/Shaders/Intro/blackSphere.fs");
    screenShader = Shader("data/Shaders/screenQuadShader.vs", "data/Shaders/screenQuadShader.fs");
    depthShader =
        Shader("data/Shaders/Intro/depthBufferShader.vs", "data/Shaders/Intro/depthBufferShader.fs");
    ringShader = Shader("data/Shaders/Intro/ring.vs", "data/Shaders/Intro/ring.fs");
    textShader = Shader("data/Shaders/Intro/text.vs", "data/Shaders/Intro/text.fs");
    uiShader = Shader("data/Shaders/ui.vs", "data/Shaders/ui.fs");
    particleShader = Shader("data/Shaders/Particles/basicNoBillboard.vs", "data/Shaders/Particles/basic.fs");
    bloom.Init(width, height, targets);

    vignette.Init(width, height, targets);

    circleTexture.Load("data/introCircle.png", true);
    sphereMapTexture.Load("data/introSphereMap.jpg", false);
    ringDiffuseTexture.Load("data/ringDiffuse.jpg", false);
    ringNormalTexture.Load("data/ringNormal.jpg", false);
    beamTexture.Load("data/w.jpg", false);
    pollenTexture.Load("data/pollen.png", true);
    screenQuad.Build();
    beamQuad.Build();

    glUseProgram(sphereShader.ID);
    SetUniform(sphereShader.ID, "tubeTexture", 0);
    glUseProgram(uiShader.ID);
    SetUniform(uiShader.ID, "uiTexture", 0);
    glUseProgram(ringShader.ID);
    SetUniform(ringShader.ID, "ringDiffuseMap", 0);
    SetUniform(ringShader.ID, "ringNormalMap", 1);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    sphereFlashBase = glm::vec3(0.4f, 0.4f, 1.0f);

    camera = Camera(glm::vec3(0.0f, 0.0f, 8.0f));
    camera.SetPosition(glm::vec3(0.0f, 0.0f, 8.0f));
    camera.lookAt = glm::vec3(0.0f);
    UpdateProjection(camera.projection);

    // Held still: a look-at goal left at the origin would glide onto the eye, and one frame of half a second
    // or more lands it there, losing the beams for the rest of the scene.
    overlayCamera = FixedCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 10.0f));
    UpdateProjection(overlayCamera.projection);

    // Eight units apart, the top one just below the sphere; the lowest height is where a ring that has
    // risen out of sight starts again.
    rings.clear();
    for (int n = 0; n >= -39; --n)
        rings.push_back(glm::vec3(0.0f, 8.0f * static_cast<float>(n) - 10.0f, 0.0f));
    ringWrapHeight = 8.0f * -39.0f;

    fadeAmount = 0.0f;

    particles.Init(pollenTexture.id);
    particles.offset = glm::vec3(0.0f, -20.0f, 0.0f);
    particles.particleScale = glm::vec3(0.8f);
    particles.spawnRate = 0.8f;
}

void FallingScene::Update(float dt)
{
    time += dt;
    deltaTime = dt;
    const float t = time;

    // The first four beats only count in; from the fifth each one moves the lit beam pair on and flashes.
    if (beat != nullptr && beat->beatFlag)
    {
        beat->beatFlag = false;
        beatCount += 1.0f;
        if (beatCount > 4.0f)
        {
            beatPhase += 1.0f;
            beatFlash = 1.0f;
        }
    }
    if (beatPhase > 3.0f)
        beatPhase = 0.0f;

    beatFlash -= dt;
    if (beatFlash < 0.0f)
        beatFlash = 0.0f;

    spectrumSum += SpectrumBin(music, 2);

    // Follows the bass at once each frame rather than holding a peak.
    if (t > 0.0f)
        bassLevel = 100.0f * SpectrumBin(music, 4);
    bassLevel -= 4.0f * dt;
    if (bassLevel < 0.0f)
        bassLevel = 0.0f;

    // The sphere rises back from where the Intro's fall left it.
    sphereOffsetY += dt;
    if (sphereOffsetY > 0.0f)
        sphereOffsetY = 0.0f;

    tunnelRise += dt;

    if (t > 0.0f)
        camera.targetPosition = glm::vec3(-2.0f, 8.0f, 1.0f);
    if (t > 15.0f)
        camera.targetPosition = glm::vec3(2.0f, 5.0f, 2.0f);
    if (t > 20.0f)
        camera.targetPosition = glm::vec3(0.1f, 7.0f, 0.1f);
    if (t > 25.0f)
        camera.targetPosition = glm::vec3(0.3f, 10.0f, 0.1f);
    if (t > 35.0f)
    {
        camera.targetPosition = glm::vec3(2.0f, 8.0f, 1.0f);
        tunnelRise += 10.0f * dt;
    }
    if (t > 40.0f)
    {
        camera.targetPosition = glm::vec3(-4.0f, 4.0f, 1.0f);
        sphereSink += 5.0f * dt;
        fadeAmount += 0.25f * dt;
    }

    camera.up = glm::vec3(0.0f, 1.0f, 0.0f);
    camera.Update(dt);
    overlayCamera.Update(dt);

    lightPosition = glm::vec3(-10.0f, 0.0f, 1.0f);

    for (size_t i = 0; i < rings.size(); ++i)
    {
        glm::vec3& ring = rings[i];
        ring.x = 360.0f * std::sin(static_cast<float>(i) / 10.0f + t / 20.0f);
        ring.y += ringRiseSpeed * dt;
        if (ring.y > 10.0f)
            ring.y = ringWrapHeight;
    }
    ringRiseSpeed += dt;
    if (ringRiseSpeed > 20.0f)
        ringRiseSpeed = 20.0f;

    // Three separate draws so their order is fixed: x, then y, then z.
    const float x = 30.0f * static_cast<float>(std::rand() % 1000 - 500) / 500.0f;
    const float y = static_cast<float>(std::rand() % 1000 - 1000) / 1000.0f;
    const float z = 20.0f * static_cast<float>(std::rand() % 1000 - 500) / 500.0f;
    particles.emitterPosition = glm::vec3(x, y, z);
    particles.Update(dt, camera.position);
}

glm::mat4 FallingScene::RingModel(size_t i) const
{
    glm::mat4 model(1.0f);
    model = glm::translate(model, glm::vec3(0.0f, rings[i].y, 0.0f));
    model = glm::scale(model, glm::vec3(0.75f));
    return glm::rotate(model, rings[i].x * degreesToRadians, glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::mat4 FallingScene::TunnelModel() const
{
    glm::mat4 model(1.0f);
    model = glm::translate(model, glm::vec3(0.0f, 2.0f * tunnelRise - 200.0f, 0.0f));
    model = glm::scale(model, glm::vec3(0.75f));
    return glm::rotate(model, 10.0f * time * degreesToRadians, glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::mat4 FallingScene::BeamModel(int i)
{
    const float x = i < 0 ? 5.0f * static_cast<float>(i) - 20.0f : 5.0f * static_cast<float>(i) + 20.0f;
    glm::mat4 model(1.0f);
    model = glm::translate(model, glm::vec3(0.0f, 0.0f, 40.0f));
    model = glm::scale(model, glm::vec3(1.0f, 40.0f, 1.0f));
    return glm::translate(model, glm::vec3(x, 0.0f, 0.0f));
}

void FallingScene::LightBeamPair()
{
    for (int i = -3; i <= 3; ++i)
        if (i != 0 && beatPhase == static_cast<float>(std::abs(i)))
            beamAlpha[i + 3] = 1.0f;
}

void FallingScene::FadeBeams()
{
    // No floor: a beam far below zero is simply not drawn.
    for (float& alpha : beamAlpha)
        alpha -= deltaTime;
}

void FallingScene::UseLitProgram(const Shader& program, const glm::mat4& model)
{
    glUseProgram(program.ID);
    SetUniform(program.ID, "view", camera.view);
    SetUniform(program.ID, "projection", camera.projection);
    SetUniform(program.ID, "model", model);
    SetUniform(program.ID, "lightPos", lightPosition);
    SetUniform(program.ID, "viewPos", camera.position);
}

void FallingScene::DrawRings()
{
    for (size_t i = 0; i < rings.size(); ++i)
    {
        const glm::mat4 model = RingModel(i);
        UseLitProgram(ringShader, model);
        BindTexture2D(0, sphereMapTexture.id);
        // A ring is a closed solid, so its far side never shows; not handing those triangles to the
        // rasterizer at all halves the work of forty rings in up to three passes.
        glEnable(GL_CULL_FACE);
        ringModel.Draw(ringShader, true);
        glDisable(GL_CULL_FACE);
        UseLitProgram(textShader, model);
        // The halo glows in the sphere's blue, a little at all times and brightly on each counted beat;
        // left unset it would be a flat grey band.
        SetUniform(textShader.ID, "flashColor", HaloGlow());
        ringGlowModel.Draw(textShader, true);
    }
}

glm::vec3 FallingScene::HaloGlow() const
{
    return sphereFlashBase * (0.35f + beatFlash);
}

void FallingScene::DrawTunnel()
{
    glUseProgram(ringShader.ID);
    SetUniform(ringShader.ID, "model", TunnelModel());
    SetUniform(ringShader.ID, "lightPos", lightPosition);
    SetUniform(ringShader.ID, "viewPos", camera.position);
    // A cold highlight inside the tunnel; the rings keep white ones.
    SetUniform(ringShader.ID, "specColor", glm::vec3(0.4f, 0.4f, 1.0f));
    BindTexture2D(0, sphereMapTexture.id);
    tunnelModel.Draw(ringShader, true);
    SetUniform(ringShader.ID, "specColor", glm::vec3(1.0f));
}

void FallingScene::DrawGeometry(const Shader& program)
{
    glm::mat4 sphere(1.0f);
    sphere = glm::translate(sphere, glm::vec3(0.0f, sphereOffsetY - sphereSink, 0.0f));
    sphere = glm::scale(sphere, glm::vec3(sphereScale));
    SetUniform(program.ID, "model", sphere);
    SetUniform(program.ID, "time", static_cast<float>(static_cast<double>(time) / 5.0 + spectrumSum));
    SetUniform(program.ID, "noiseScale", 0.0f);
    SetUniform(program.ID, "flashColor", sphereFlashBase * (bassLevel + beatFlash));
    sphereModel.Draw(depthShader, true);

    DrawRings();
    DrawTunnel();
}

void FallingScene::CaptureEnvironment()
{
    // The rings and tunnel as the camera sees them, through a wide lens, into every face of the cube map
    // the sphere mirrors. Each face gets the same view: the sphere only needs something of its
    // surroundings moving in its reflection, not a true panorama. So one face is drawn and the other five
    // are copies of it, the same texels as drawing each would give at a sixth of the cost.
    glViewport(0, 0, envMap.width, envMap.height);
    glBindFramebuffer(GL_FRAMEBUFFER, envMap.fbo);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X,
                           envMap.cubeTexture, 0);
    const glm::mat4 keptView = camera.view;
    camera.projection = CaptureProjection();
    camera.Update(0.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawRings();
    DrawTunnel();
    for (int face = 1; face < 6; ++face)
        glCopyImageSubData(envMap.cubeTexture, GL_TEXTURE_CUBE_MAP, 0, 0, 0, 0, envMap.cubeTexture,
                           GL_TEXTURE_CUBE_MAP, 0, 0, 0, face, envMap.width, envMap.height, 1);

    UpdateProjection(camera.projection);
    camera.view = keptView;
    camera.Update(0.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void FallingScene::Render()
{
    CaptureEnvironment();

    // No depth pre-pass: only a depth of field would read it, and this scene has none.

    // The background picture under everything. The screen program's fade is last frame's: it is set only
    // for the final pass.
    DrawBackdrop(sceneTarget, screenShader, screenQuad, sphereMapTexture.id);

    // The beams, behind the sphere from the fixed overlay camera.
    glUseProgram(uiShader.ID);
    SetUniform(uiShader.ID, "view", overlayCamera.view);
    SetUniform(uiShader.ID, "projection", overlayCamera.projection);
    BindTexture2D(0, beamTexture.id);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    LightBeamPair();
    for (int i = -3; i <= 3; ++i)
    {
        if (i == 0)
            continue;
        SetUniform(uiShader.ID, "setColor", glm::vec3(0.2f, 0.2f, 0.25f));
        SetUniform(uiShader.ID, "model", BeamModel(i));
        SetUniform(uiShader.ID, "alpha", beamAlpha[i + 3]);
        beamQuad.Draw();
    }
    FadeBeams();
    glDisable(GL_BLEND);

    glUseProgram(sphereShader.ID);
    SetUniform(sphereShader.ID, "skybox", 0);
    BindCubeMap(0, skybox);
    SetUniform(sphereShader.ID, "skybox2", 1);
    BindCubeMap(1, envMap.cubeTexture);
    SetUniform(sphereShader.ID, "view", camera.view);
    SetUniform(sphereShader.ID, "projection", camera.projection);
    SetUniform(sphereShader.ID, "lightPos", lightPosition);
    SetUniform(sphereShader.ID, "viewPos", camera.position);
    DrawGeometry(sphereShader);

    particles.Draw(camera.projection, camera.view);

    GlowFinish(bloom, vignette, sceneTarget.colorTexture, screenShader, screenQuad, fadeAmount);
}

void FallingScene::OnResize(int width, int height)
{
    this->width = width;
    this->height = height;
    glViewport(0, 0, width, height);
    UpdateProjection(camera.projection);
    UpdateProjection(overlayCamera.projection);
    sceneTarget.Init(width, height, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);
    bloom.target.Resize(width, height);
    vignette.target.Resize(width, height);
}

} // namespace QuillonGL
