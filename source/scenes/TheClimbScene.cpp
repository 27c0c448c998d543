#include "scenes/TheClimbScene.h"

#include "core/Angles.h"
#include "core/Backdrop.h"
#include "core/FillCounter.h"
#include "core/TargetPool.h"
#include "core/TextureLoaders.h"
#include "core/TextureUnits.h"
#include "core/Uniforms.h"
#include "music/BeatClock.h"
#include "music/MusicStream.h"
#include "music/SpectrumBin.h"

#include "platform/GL.h"
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QuillonGL
{

TheClimbScene::TheClimbScene()
{
    camera.lookAt = camera.position;
    PlaceRings();
}

TheClimbScene::~TheClimbScene() {}

glm::vec3 TheClimbScene::headPosition(float h) const
{
    // The spiral is computed in float and only the noise and its angles in double.
    const double s = static_cast<double>(std::sin(h) / 20.0f);
    const double u = static_cast<double>(h / 20.0f);
    const double c = static_cast<double>(std::cos(h) / 20.0f);
    const float x = static_cast<float>(28.0 * std::cos(noise.Noise(s, u, c)));
    const float z = static_cast<float>(28.0 * std::sin(noise.Noise(c, u, s)));
    return glm::vec3(x, h, z);
}

glm::mat4 TheClimbScene::BranchModel(const glm::vec3& branch, float scale)
{
    glm::mat4 model(1.0f);
    model = glm::translate(model, branch);
    model = glm::scale(model, glm::vec3(scale));
    model = glm::rotate(model, 3.14159265f / 4.0f, glm::vec3(0.0f, 0.0f, 1.0f));
    // Each branch gets its own twist from its height, so the sprouts do not all point the same way.
    model = glm::rotate(model, 180.0f * std::sin(10.0f * branch.y) * degreesToRadians,
                        glm::vec3(1.0f, 0.0f, 0.0f));
    return model;
}

glm::mat4 TheClimbScene::RingModel(const glm::vec3& ring)
{
    glm::mat4 model(1.0f);
    model = glm::translate(model, glm::vec3(30.0f, ring.y, 10.0f));
    model = glm::scale(model, glm::vec3(7.75f));
    model = glm::rotate(model, ring.x * degreesToRadians, glm::vec3(0.0f, 1.0f, 0.0f));
    return model;
}

bool TheClimbScene::IsBranchVisible(const glm::vec3& branch) const
{
    return branch.y > camera.position.y - 5.0f;
}

Frustum TheClimbScene::ViewFrustum() const
{
    return Frustum(camera.projection * camera.view);
}

bool TheClimbScene::IsBranchDrawn(size_t i, const Frustum& frustum) const
{
    return IsBranchVisible(branches[i]) &&
           (!skipOutOfView ||
            frustum.MayTouch(branchModel.bounds, BranchModel(branches[i], branchScales[i])));
}

bool TheClimbScene::IsRingDrawn(const glm::vec3& ring, const Frustum& frustum) const
{
    return !skipOutOfView || frustum.MayTouch(ringModel.bounds, RingModel(ring));
}

void TheClimbScene::PlaceRings()
{
    rings.clear();
    for (int i = 0; i < 40; ++i)
        rings.emplace_back(0.0f, 90.0f * static_cast<float>(i) + 10.0f, 0.0f);
}

void TheClimbScene::Init(int width, int height, MusicStream* music, BeatClock* beat)
{
    this->width = width;
    this->height = height;
    this->music = music;
    this->beat = beat;
    nearPlane = 1.0f;
    farPlane = 1000.0f;

    // The first four are loaded with the rest of the show's set but not drawn here.
    sphereModel.Load("data/s.qvx");
    innerCogModel.Load("data/cIn.obj");
    outerCogModel.Load("data/cOut.obj");
    tunnelModel.Load("data/tunnel.obj");
    ringModel.Load("data/ring2.obj");
    branchModel.Load("data/cherryFlowerBranch.obj");
    skybox = SharedSkyboxCubemap(sharedSkybox);

    TargetPool::Init(targets, depthTarget, width, height, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
    TargetPool::Init(targets, sceneTarget, width, height, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);

    tubeShader = Shader("data/Shaders/StrangerTubes/strangerTubesShader.vs",
                        "data/Shaders/StrangerTubes/strangerTubesShader.fs");
    screenShader = Shader("data/Shaders/screenQuadShader.vs", "data/Shaders/screenQuadShader.fs");
    climbScreenShader =
        Shader("data/Shaders/Climb/screenQuadShader.vs", "data/Shaders/Climb/screenQuadShader.fs");
    depthShader =
        Shader("data/Shaders/EndScene/depthBufferShader.vs", "data/Shaders/EndScene/depthBufferShader.fs");
    ringShader = Shader("data/Shaders/Climb/ring.vs", "data/Shaders/Climb/ring.fs");
    textShader = Shader("data/Shaders/Intro/text.vs", "data/Shaders/Intro/text.fs");
    flareShader = Shader("data/Shaders/Climb/bayFlare.vs", "data/Shaders/ui.fs");
    uiShader = Shader("data/Shaders/ui.vs", "data/Shaders/ui.fs");
    cherryShader = Shader("data/Shaders/Climb/cherry.vs", "data/Shaders/Climb/cherry.fs");

    blur.Init(width, height, targets);
    dof.Init(width, height, targets);
    vignette.Init(width, height, targets);

    circleTexture.Load("data/introCircle.png", true);
    backdropTexture.Load("data/underworld.jpg", false);
    ringDiffuseTexture.Load("data/ringDiffuse.jpg", false);
    ringNormalTexture.Load("data/ringNormal.jpg", false);
    cherryTexture.Load("data/cherryTexture.jpg", false);
    flareTexture.Load("data/bayFlare.png", false);
    glowTexture.Load("data/particle.png", true);
    dirtTexture.Load("data/dirtOverlay.png", false);
    screenQuad.Build();
    spriteQuad.Build();

    glUseProgram(climbScreenShader.ID);
    SetUniform(climbScreenShader.ID, "screenTexture", 0);
    SetUniform(climbScreenShader.ID, "dirtTexture", 1);
    glUseProgram(flareShader.ID);
    SetUniform(flareShader.ID, "uiTexture", 0);
    glUseProgram(uiShader.ID);
    SetUniform(uiShader.ID, "uiTexture", 0);
    glUseProgram(ringShader.ID);
    SetUniform(ringShader.ID, "ringDiffuseMap", 0);
    SetUniform(ringShader.ID, "ringNormalMap", 1);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    camera = Camera(glm::vec3(0.0f, 0.0f, 8.0f));
    camera.SetPosition(glm::vec3(0.0f, 10.0f, 0.0f));
    camera.lookAt = glm::vec3(0.0f, 10.0f, 0.0f);
    UpdateProjection(camera.projection);

    fadeColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);

    // Built once from a full start path so the vertex buffer is large enough for every later window of
    // 200 points; the climb then starts from an empty path.
    tube.radius = 0.25f;
    tube.sides = 17.0f;
    tube.normalizeNormals = true;
    tube.GenerateDefaultPath(0.0f);
    tube.window = -1;
    tube.Rebuild();
    tube.drawMode = GL_TRIANGLE_STRIP;
    tube.Build();
    tube.path.clear();

    fadeAmount = 1.0f;

    PlaceRings();
    ringWrapHeight = 90.0f * 39.0f;
    ringFallSpeed = 10.0f;
}

void TheClimbScene::Update(float dt)
{
    time += dt;
    deltaTime = dt;
    const float t = time;

    if (beat != nullptr && beat->beatFlag)
    {
        beat->beatFlag = false;
        beatsSeen += 1.0f;
        // From the fifth step on, every step sprouts a branch.
        if (beatsSeen > 4.0f)
            spawnTimer = 0.0f;
    }

    ringFallSpeed = std::min(ringFallSpeed + 5.0f * dt, 200.0f);
    spawnFactor = std::max(spawnFactor - dt / 5.0f, 0.2f);

    if (t > 32.5f)
    {
        // Pale blue turning towards white as the fade to the next scene deepens.
        const float c = std::min(1.0f, 0.3f * fadeAmount + 0.7f);
        fadeColor = glm::vec4(c, c, 1.0f, 1.0f);
        fadeAmount += dt;
    }
    else
    {
        fadeAmount -= dt;
    }
    fadeAmount = std::clamp(fadeAmount, 0.0f, 1.0f);

    tube.path.push_back(headPosition(climbHeight));

    spawnTimer -= dt;
    if (spawnTimer < 0.0f)
    {
        const int r = std::rand() % 100;
        const double factor = static_cast<double>(spawnFactor);
        spawnTimer = static_cast<float>((50.0 * factor + r) * 0.01 * factor + 0.01);
        branches.push_back(headPosition(climbHeight));
        branchScales.push_back(0.0f);
    }

    for (float& scale : branchScales)
        if (scale < 0.3f)
            scale += dt / 2.5f;

    climbHeight += 5.0f * dt;
    camera.lookSpeed = 5.0f;
    camera.moveSpeed = 5.0f;

    const glm::vec3 head = headPosition(climbHeight);
    const float bass = SpectrumBin(music, 2);
    // Before Init there is no program to feed.
    if (tubeShader.ID != 0)
    {
        glUseProgram(tubeShader.ID);
        SetUniform(tubeShader.ID, "sizePos", head);
        SetUniform(tubeShader.ID, "pulseColor",
                   glm::vec3(2.5f * bass + 0.2f, 2.5f * bass + 0.2f, 5.0f * bass + 0.5f));
    }

    // Only the newest 200 points are drawn, which keeps the upload inside the buffer Init made.
    tube.window = 200;
    tube.Rebuild();
    tube.UpdateBuffer();

    camera.targetLookAt = head + glm::vec3(0.0f, 1.0f, 0.0f);
    camera.targetPosition = head + glm::vec3(-1.0f, -6.0f, -1.0f);
    camera.Update(dt);

    lightPosition = glm::vec3(-10.0f, 0.0f, 1.0f);

    for (size_t i = 0; i < rings.size(); ++i)
    {
        glm::vec3& ring = rings[i];
        ring.x = 360.0f * std::sin(static_cast<float>(i) / 10.0f + t / 20.0f);
        ring.y -= ringFallSpeed * dt;
        // A ring that has fallen past the camera comes back far above it.
        if (ring.y < camera.position.y)
            ring.y = camera.position.y + ringWrapHeight;
    }
}

void TheClimbScene::UseModelProgram(const Shader& program, bool lit)
{
    glUseProgram(program.ID);
    SetUniform(program.ID, "view", camera.view);
    SetUniform(program.ID, "projection", camera.projection);
    if (lit)
    {
        SetUniform(program.ID, "lightPos", lightPosition);
        SetUniform(program.ID, "viewPos", camera.position);
    }
}

void TheClimbScene::DrawGeometry(const Shader& program, bool depthMode)
{
    SetUniform(program.ID, "model", glm::mat4(1.0f));
    glBindVertexArray(tube.vao);
    glDrawArrays(tube.drawMode, 0, static_cast<GLsizei>(tube.vertices.size()));
    glBindVertexArray(0);

    // Late in the climb most branches lie below the view and most rings beyond the far plane; they would
    // make no pixel, yet every vertex of them would still be shaded.
    const Frustum frustum = ViewFrustum();
    const Shader& branchProgram = depthMode ? program : cherryShader;
    const Shader& ringProgram = depthMode ? program : ringShader;

    UseModelProgram(branchProgram, !depthMode);
    for (size_t i = 0; i < branches.size(); ++i)
    {
        if (!IsBranchDrawn(i, frustum))
            continue;
        SetUniform(branchProgram.ID, "model", BranchModel(branches[i], branchScales[i]));
        // The model's own textures are unbound after each draw, so the bark goes back on every time.
        if (!depthMode)
            BindTexture2D(0, cherryTexture.id);
        branchModel.Draw(branchProgram, true);
    }

    UseModelProgram(ringProgram, !depthMode);
    for (const glm::vec3& ring : rings)
    {
        if (!IsRingDrawn(ring, frustum))
            continue;
        SetUniform(ringProgram.ID, "model", RingModel(ring));
        if (!depthMode)
            BindTexture2D(0, backdropTexture.id);
        ringModel.Draw(ringProgram, true);
    }
}

void TheClimbScene::Render()
{
    // Depth pre-pass for the depth of field.
    glBindFramebuffer(GL_FRAMEBUFFER, depthTarget.fbo);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(depthShader.ID);
    BindTexture2D(0, backdropTexture.id);
    SetUniform(depthShader.ID, "view", camera.view);
    SetUniform(depthShader.ID, "projection", camera.projection);
    DrawGeometry(depthShader, true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // The backdrop keeps the fade uniforms of the previous frame's final pass, so during the fades it is
    // faded twice.
    DrawBackdrop(sceneTarget, screenShader, screenQuad, backdropTexture.id);

    glUseProgram(tubeShader.ID);
    SetUniform(tubeShader.ID, "view", camera.view);
    SetUniform(tubeShader.ID, "projection", camera.projection);
    SetUniform(tubeShader.ID, "lightPos", lightPosition);
    SetUniform(tubeShader.ID, "viewPos", camera.position);
    DrawGeometry(tubeShader, false);

    // The glow and the flare are light: added on top, never hidden.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);

    const glm::vec3 skyTint(0.7f, 0.7f, 1.0f);
    glUseProgram(uiShader.ID);
    SetUniform(uiShader.ID, "view", camera.view);
    SetUniform(uiShader.ID, "projection", camera.projection);
    BindTexture2D(0, glowTexture.id);
    SetUniform(uiShader.ID, "setColor", skyTint);
    glm::mat4 glow(1.0f);
    glow = glm::translate(glow, glm::vec3(30.0f, 999.0f, 10.0f));
    glow = glm::rotate(glow, 3.14159265f / 2.0f, glm::vec3(1.0f, 0.0f, 0.0f));
    glow = glm::scale(glow, glm::vec3(100.0f));
    SetUniform(uiShader.ID, "model", glow);
    SetUniform(uiShader.ID, "alpha", 0.65f);
    spriteQuad.Draw();

    const float highs = SpectrumBin(music, 6);
    glUseProgram(flareShader.ID);
    SetUniform(flareShader.ID, "view", camera.view);
    SetUniform(flareShader.ID, "projection", camera.projection);
    BindTexture2D(0, flareTexture.id);
    SetUniform(flareShader.ID, "setColor", skyTint);
    SetUniform(flareShader.ID, "model", glm::translate(glm::mat4(1.0f), glm::vec3(30.0f, 980.0f, 10.0f)));
    SetUniform(flareShader.ID, "alpha", 10.0f * highs + 0.2f);
    SetUniform(flareShader.ID, "particleScale", 10.0f * time + 1200.0f);
    spriteQuad.Draw();

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    blur.Apply(15, sceneTarget.colorTexture);
    dof.Apply(sceneTarget.colorTexture, depthTarget.colorTexture, blur.ResultTexture(), 900.0f, 300.0f,
              nearPlane, farPlane);
    vignette.Apply(dof.target.colorTexture, 0.7f, 0.1f);

    // The screen program keeps the fade it would have drawn with: the next frame's backdrop reads it.
    glUseProgram(screenShader.ID);
    SetUniform(screenShader.ID, "fadeColor", fadeColor);
    SetUniform(screenShader.ID, "fadeAmount", fadeAmount);

    // The faded picture and the dirt on the lens, lit up by the music's highs, in one pass: the screen
    // holds several samples a pixel, and a second full-screen pass adding the dirt would write them all
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const FillSection section("screen");
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(climbScreenShader.ID);
    SetUniform(climbScreenShader.ID, "fadeColor", fadeColor);
    SetUniform(climbScreenShader.ID, "pictureFade", fadeAmount);
    SetUniform(climbScreenShader.ID, "fadeAmount", 1.2f * highs);
    BindTexture2D(1, dirtTexture.id);
    BindTexture2D(0, vignette.target.colorTexture);
    screenQuad.Draw();
}

void TheClimbScene::OnResize(int width, int height)
{
    this->width = width;
    this->height = height;
    glViewport(0, 0, width, height);
    UpdateProjection(camera.projection);
    camera.Update(0.0f);
    depthTarget.Init(width, height, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
    sceneTarget.Init(width, height, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);
    blur.Resize(width, height);
    dof.target.Resize(width, height);
    vignette.target.Resize(width, height);
}

} // namespace QuillonGL
