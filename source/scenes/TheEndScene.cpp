/*
 * Draws the closing scene: a cluster of turning cogs spread over a sphere, some carrying flowers,
 * drifting through blowing pollen in front of a fixed backdrop, with two logos faded in on top.
 * Init loads everything with the GL context current and must run before Update or Render. Update
 * moves the fade, the camera, the logo alphas, the cluster and the pollen emitter on by `dt`.
 * Render draws a depth pre-pass of cogs, flowers and pollen into depthTarget, then a colour pass
 * of backdrop and lit cogs into sceneTarget. It then blurs that picture, applies depth of field,
 * writes the faded result to the screen and draws the logos last.
 */
#include "scenes/TheEndScene.h"

#include "core/Angles.h"
#include "core/FillCounter.h"
#include "core/ScreenPass.h"
#include "core/TargetPool.h"
#include "core/TextureLoaders.h"
#include "core/TextureUnits.h"
#include "core/Uniforms.h"

#include "platform/GL.h"
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QuillonGL
{

namespace
{

// Axes for the placing turns in the gear table; GearMatrix turns about firstAxis, then about
// secondAxis.
const glm::vec3 minusX(-1.0f, 0.0f, 0.0f);
const glm::vec3 minusZ(0.0f, 0.0f, -1.0f);
// The axis of a turn of 0 degrees, which is not made.
const glm::vec3 unused(0.0f, 0.0f, 1.0f);

} // namespace

// Spread over a sphere by turns about -Z and -X; neighbours spin opposite ways so their teeth seem to mesh.
const TheEndScene::Gear TheEndScene::gears[TheEndScene::gearCount] = {
    {0.0f, unused, 0.0f, unused, 1.0f, 2.0f, true},      // 1
    {30.0f, minusZ, 0.0f, unused, -1.0f, 1.0f, false},   // 2
    {60.0f, minusZ, 0.0f, unused, 1.0f, 1.0f, false},    // 3
    {90.0f, minusZ, 0.0f, unused, -1.0f, 1.4f, true},    // 4
    {30.0f, minusX, 0.0f, unused, -1.0f, 1.0f, false},   // 5
    {60.0f, minusX, 0.0f, unused, 1.0f, 1.1f, false},    // 6
    {90.0f, minusX, 0.0f, unused, -1.0f, 1.3f, true},    // 7
    {120.0f, minusX, 0.0f, unused, 1.0f, 1.0f, false},   // 8
    {150.0f, minusX, 0.0f, unused, -1.0f, 1.5f, false},  // 9
    {180.0f, minusX, 0.0f, unused, 1.0f, 4.0f, true},    // 10
    {-30.0f, minusX, 0.0f, unused, -1.0f, 1.2f, false},  // 11
    {-60.0f, minusX, 0.0f, unused, 1.0f, 1.1f, false},   // 12
    {-90.0f, minusX, 0.0f, unused, -1.0f, 1.2f, true},   // 13
    {-120.0f, minusX, 0.0f, unused, 1.0f, 1.2f, false},  // 14
    {90.0f, minusX, 30.0f, minusZ, 1.0f, 0.9f, false},   // 15
    {60.0f, minusX, 30.0f, minusZ, -1.0f, 0.7f, false},  // 16
    {30.0f, minusX, 30.0f, minusZ, 1.0f, 0.7f, false},   // 17
    {90.0f, minusX, 60.0f, minusZ, 1.0f, 1.1f, false},   // 18
    {-30.0f, minusX, 30.0f, minusZ, 1.0f, 0.9f, false},  // 19
    {90.0f, minusX, 120.0f, minusZ, 1.0f, 0.9f, false},  // 20
    {90.0f, minusX, 150.0f, minusZ, -1.0f, 1.0f, false}, // 21
    {-90.0f, minusZ, 0.0f, unused, -1.0f, 2.0f, true},   // 22
};

TheEndScene::~TheEndScene() {}

void TheEndScene::Init(int width, int height, MusicStream* music, BeatClock* beat)
{
    this->width = width;
    this->height = height;
    this->music = music;
    this->beat = beat;
    // The same range goes to both projections and to dof.Apply in Render.
    nearPlane = 2.0f;
    farPlane = 1000.0f;

    // Only the cog and the flower are drawn; the rest are loaded as the show always has.
    sphereModel.Load("data/s.qvx");
    cInModel.Load("data/cIn.obj");
    cOutModel.Load("data/cOut.obj");
    tunnelModel.Load("data/tunnel.obj");
    ringModel.Load("data/ring2.obj");
    branchModel.Load("data/cherryFlowerBranch.obj");
    gearsModel.Load("data/gears.obj");
    flowersModel.Load("data/flowers.obj");
    cogModel.Load("data/cog.obj");
    flowerModel.Load("data/flower.obj");
    skybox = SharedSkyboxCubemap(sharedSkybox);

    // The depth pre-pass target keeps a two-channel float colour that the depth of field reads as
    // its depth input, while the scene target holds the lit picture.
    TargetPool::Init(targets, depthTarget, width, height, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
    TargetPool::Init(targets, sceneTarget, width, height, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);

    flowerShader = Shader("data/Shaders/EndScene/flower.vs", "data/Shaders/EndScene/flower.fs");
    screenShader = Shader("data/Shaders/screenQuadShader.vs", "data/Shaders/screenQuadShader.fs");
    depthShader =
        Shader("data/Shaders/EndScene/depthBufferShader.vs", "data/Shaders/EndScene/depthBufferShader.fs");
    gearShader = Shader("data/Shaders/EndScene/gears.vs", "data/Shaders/EndScene/gears.fs");
    textShader = Shader("data/Shaders/Intro/text.vs", "data/Shaders/Intro/text.fs");
    uiShader = Shader("data/Shaders/ui.vs", "data/Shaders/ui.fs");

    blur.Init(width, height, targets);
    dof.Init(width, height, targets);

    logo2Texture.Load("data/endLogo2.png", true);
    logoTexture.Load("data/endLogo.png", true);
    circleTexture.Load("data/introCircle.png", true);
    backdropTexture.Load("data/g1.jpg", false);
    gearsTexture.Load("data/gears.jpg", false);
    ringDiffuseTexture.Load("data/ringDiffuse.jpg", false);
    ringNormalTexture.Load("data/ringNormal.jpg", false);
    cherryTexture.Load("data/cherryTexture.jpg", false);
    pollenTexture.Load("data/pollen.png", true);
    screenQuad.Build();
    spriteQuad.Build();

    // Every program's sampler reads unit 0, which is why DrawFlower and DrawGears rebind unit 0
    // whenever they switch between cog and flower.
    glUseProgram(uiShader.ID);
    SetUniform(uiShader.ID, "uiTexture", 0);
    glUseProgram(gearShader.ID);
    SetUniform(gearShader.ID, "ringDiffuseMap", 0);
    glUseProgram(flowerShader.ID);
    SetUniform(flowerShader.ID, "flowerTexture", 0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    // A slightly narrower view than every other scene's, until the first resize.
    camera = Camera(glm::vec3(0.0f, 0.0f, 8.0f));
    // This is only the starting pose; Update eases position and aim each frame toward the targets
    // it sets.
    camera.SetPosition(glm::vec3(0.0f, -10.0f, 10.0f));
    camera.lookAt = glm::vec3(0.0f, -24.0f, 0.0f);
    UpdateProjection(camera.projection, 44.8f);

    // The overlay camera sits at the origin looking down -Z and is never retargeted, so the
    // backdrop and logos drawn through it stay put while the scene camera moves.
    overlayCamera = FixedCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    UpdateProjection(overlayCamera.projection);

    // At 0 the picture shows at once; Update holds it there until 15 seconds, then raises it to
    // full black.
    fadeAmount = 0.0f;
    fadeColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);

    pollen.Init(pollenTexture.id);
    pollen.offset = glm::vec3(-25.0f, -5.0f, -55.0f);
    pollen.particleScale = glm::vec3(0.5f);
    pollen.spawnRate = 0.1f;
    // Only the solid core of each grain goes into the depth picture, so the focus does not see halos.
    pollen.cutThreshold = 0.7f;
    // Nothing later in this file changes the cut threshold, so it is written to the pollen's depth
    // program only once.
    glUseProgram(pollen.depthProgram);
    SetUniform(pollen.depthProgram, "cutThreshold", pollen.cutThreshold);

    // There is one cluster; DrawGears draws the whole gear table for each entry, so adding entries
    // multiplies the cogs drawn.
    clusters = {glm::vec3(10.0f, -1.0f, -80.0f)};
}

void TheEndScene::Update(float dt)
{
    time += dt;
    deltaTime = dt;
    const float t = time;

    // After 15 seconds the fade rises by a quarter per second and reaches full black at 19
    // seconds. Before then, any leftover fade drains at one per second.
    if (t > 15.0f)
    {
        fadeColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        fadeAmount += 0.25f * dt;
    }
    else
    {
        fadeAmount -= dt;
    }
    // Without the clamp, the first 15 seconds would drive the value down to about -15, and the
    // fade-out would then need 60 seconds just to climb back to zero.
    fadeAmount = std::clamp(fadeAmount, 0.0f, 1.0f);

    // The camera rises from below and tilts up until it looks straight at the cluster.
    camera.targetLookAt = glm::vec3(0.0f);
    camera.targetPosition = glm::vec3(0.0f, 0.0f, 10.0f);
    camera.lookSpeed = 2.4f;
    camera.Update(dt);
    overlayCamera.Update(dt);

    lightPosition = glm::vec3(-5.0f, 5.0f, 5.0f);

    // Starting from zero, the first logo reaches the cap of 1 after four seconds, at 11.5 s, and
    // the second after two seconds, at 11 s. Both then hold until 20 s and fall at 0.5 per second,
    // reaching zero at 22 s.
    if (t > 7.5f && t < 15.0f)
        logoAlpha += 0.25f * dt;
    if (t > 9.0f && t < 15.0f)
        logo2Alpha += 0.5f * dt;
    if (t > 20.0f)
    {
        logoAlpha -= 0.5f * dt;
        logo2Alpha -= 0.5f * dt;
    }
    // Capped but not floored: below zero the logos simply show nothing.
    logoAlpha = std::min(logoAlpha, 1.0f);
    logo2Alpha = std::min(logo2Alpha, 1.0f);

    for (glm::vec3& cluster : clusters)
    {
        // The cluster drifts one unit per second along +X and -Z; for example, after 10 s it sits
        // at (20, -1, -90).
        cluster.x += dt;
        cluster.z -= dt;
    }

    // The emitter's draw comes before the ones the pollen makes for its births.
    pollenTime += dt;
    // r runs from 0 to 99, so the emitter's height jumps each frame anywhere from -15 to 14.7. Its
    // X moves with pollenTime, and its Z swings between -1 and 1.
    const int r = std::rand() % 100;
    pollen.emitterPosition =
        glm::vec3(pollenTime - 8.0f, 15.0f * static_cast<float>(r - 50) / 50.0f, std::sin(t / 10.0f));
    pollen.Update(dt, camera.position);
}

// glm::rotate and glm::scale multiply on the right, so a vertex meets the 45-degree turn about Z
// first, then the 90-degree turn about X, then the tenfold scale, then the move to the cluster.
glm::mat4 TheEndScene::ClusterMatrix(glm::vec3 cluster)
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), cluster);
    m = glm::scale(m, glm::vec3(10.0f));
    m = glm::rotate(m, 90.0f * degreesToRadians, glm::vec3(1.0f, 0.0f, 0.0f));
    return glm::rotate(m, 45.0f * degreesToRadians, glm::vec3(0.0f, 0.0f, 1.0f));
}

// Builds on the cluster matrix: the gear's placing turns (a zero angle is skipped), then its spin
// about its own Y, then its size, which therefore scales the cog about its own centre.
glm::mat4 TheEndScene::GearMatrix(glm::vec3 cluster, int index, float time)
{
    const Gear& gear = gears[index];
    glm::mat4 m = ClusterMatrix(cluster);
    if (gear.firstAngle != 0.0f)
        m = glm::rotate(m, gear.firstAngle * degreesToRadians, gear.firstAxis);
    if (gear.secondAngle != 0.0f)
        m = glm::rotate(m, gear.secondAngle * degreesToRadians, gear.secondAxis);
    // The spin runs at 2 degrees per second in the sign of `spin`; for example, gear 2 has spin -1
    // and at time 10 is turned -20 degrees.
    m = glm::rotate(m, gear.spin * 2.0f * time * degreesToRadians, glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, glm::vec3(gear.size));
}

// Sets the camera and light itself because it switches program in the colour pass; in the depth
// pass `program` is the depth program and no texture is touched.
void TheEndScene::DrawFlower(const Shader& program, bool textured, const glm::mat4& model)
{
    glUseProgram(program.ID);
    SetUniform(program.ID, "view", camera.view);
    SetUniform(program.ID, "projection", camera.projection);
    SetUniform(program.ID, "model", model);
    SetUniform(program.ID, "lightPos", lightPosition);
    SetUniform(program.ID, "viewPos", camera.position);
    if (textured)
        BindTexture2D(0, cherryTexture.id);
    flowerModel.Draw(program, true);
    // DrawGears makes its program current and binds the cog texture only once per cluster, so
    // without this restore the cogs after a flower would draw with the flower's program and
    // texture.
    if (textured)
    {
        // Ready for the next cog.
        BindTexture2D(0, gearsTexture.id);
        glUseProgram(gearShader.ID);
    }
}

// For each cluster, draws every gear of the table, adding a flower on the flagged gears 1, 4, 7,
// 10, 13 and 22. The pollen is drawn once after all clusters. In depth mode `program` serves for
// everything; otherwise cogs use gearShader and flowers use flowerShader.
void TheEndScene::DrawGears(const Shader& program, bool depthMode)
{
    for (const glm::vec3& cluster : clusters)
    {
        const Shader& cogProgram = depthMode ? program : gearShader;
        glUseProgram(cogProgram.ID);
        if (!depthMode)
            BindTexture2D(0, gearsTexture.id);
        SetUniform(cogProgram.ID, "view", camera.view);
        SetUniform(cogProgram.ID, "projection", camera.projection);
        if (!depthMode)
        {
            SetUniform(cogProgram.ID, "lightPos", lightPosition);
            SetUniform(cogProgram.ID, "viewPos", camera.position);
        }
        for (int i = 0; i < gearCount; ++i)
        {
            const glm::mat4 model = GearMatrix(cluster, i, time);
            SetUniform(cogProgram.ID, "model", model);
            cogModel.Draw(cogProgram, !depthMode);
            // The flower is drawn with its gear's whole matrix, so it sits on the hub and turns with it.
            if (gears[i].flower)
                DrawFlower(depthMode ? program : flowerShader, !depthMode, model);
        }
    }
    // The pollen has a depth-only draw of its own, so its grains also take part in the focus.
    if (depthMode)
        pollen.DrawDepth(camera.projection, camera.view);
    else
        pollen.Draw(camera.projection, camera.view);
}

// Clears depth and turns testing off so the logo is never hidden, then alpha-blends a sprite
// through the overlay camera. With testing off, a later call lies on top, and `depth` only changes
// the sprite's distance and so its size on screen. Blending is left on for the caller to switch
// off.
void TheEndScene::DrawLogo(unsigned int texture, float depth, float alpha)
{
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiShader.ID);
    SetUniform(uiShader.ID, "view", overlayCamera.view);
    SetUniform(uiShader.ID, "projection", overlayCamera.projection);
    BindTexture2D(0, texture);
    SetUniform(uiShader.ID, "setColor", glm::vec3(1.0f));
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(13.0f, -9.5f, depth));
    model = glm::scale(model, glm::vec3(10.0f, 2.5f, 1.0f));
    SetUniform(uiShader.ID, "model", model);
    SetUniform(uiShader.ID, "alpha", alpha);
    spriteQuad.Draw();
}

void TheEndScene::Render()
{
    // Depth of the cogs, flowers and pollen for the depth of field.
    glBindFramebuffer(GL_FRAMEBUFFER, depthTarget.fbo);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(depthShader.ID);
    BindTexture2D(0, backdropTexture.id);
    SetUniform(depthShader.ID, "view", camera.view);
    SetUniform(depthShader.ID, "projection", camera.projection);
    DrawGears(depthShader, true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo);
    // The colour is cleared but not the depth here; the depth clear comes after the backdrop.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The backdrop sprite is drawn with depth testing off, so it writes no depth and cannot hide
    // the cogs.
    glDisable(GL_DEPTH_TEST);

    // The backdrop fills the overlay camera's whole view behind everything.
    glUseProgram(uiShader.ID);
    SetUniform(uiShader.ID, "view", overlayCamera.view);
    SetUniform(uiShader.ID, "projection", overlayCamera.projection);
    BindTexture2D(0, backdropTexture.id);
    SetUniform(uiShader.ID, "setColor", glm::vec3(1.0f));
    glm::mat4 backdrop = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -25.0f));
    backdrop = glm::scale(backdrop, glm::vec3(30.0f, 25.0f, 1.0f));
    SetUniform(uiShader.ID, "model", backdrop);
    SetUniform(uiShader.ID, "alpha", 1.0f);
    spriteQuad.Draw();

    glEnable(GL_DEPTH_TEST);
    // This is the only depth clear of sceneTarget this frame; without it, the cogs would be tested
    // against the previous frame's depth.
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(gearShader.ID);
    SetUniform(gearShader.ID, "view", camera.view);
    SetUniform(gearShader.ID, "projection", camera.projection);
    SetUniform(gearShader.ID, "lightPos", lightPosition);
    SetUniform(gearShader.ID, "viewPos", camera.position);
    DrawGears(gearShader, false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    blur.Apply(10, sceneTarget.colorTexture);
    // The depth of field receives the sharp picture, the pre-pass depth, the blurred copy and the
    // scene's range.
    dof.Apply(sceneTarget.colorTexture, depthTarget.colorTexture, blur.ResultTexture(), 975.0f, 10.0f,
              nearPlane, farPlane);

    // The fade colour is set on the program here, while DrawToScreen takes the amount as an
    // argument.
    glUseProgram(screenShader.ID);
    SetUniform(screenShader.ID, "fadeColor", fadeColor);
    DrawToScreen(screenShader, screenQuad, dof.target.colorTexture, fadeAmount);

    // The logos come after the faded picture, so the fade to black leaves them standing.
    const FillSection screen("screen");
    DrawLogo(logoTexture.id, -25.0f, logoAlpha);
    // The second logo is drawn after the first, so it lies on top wherever they overlap.
    DrawLogo(logo2Texture.id, -24.5f, logo2Alpha);
    // DrawLogo leaves blending on, so it is switched off once after both logos.
    glDisable(GL_BLEND);
}

void TheEndScene::OnResize(int width, int height)
{
    this->width = width;
    this->height = height;
    glViewport(0, 0, width, height);
    // From here on the scene camera has the same view as the overlay.
    UpdateProjection(camera.projection);
    UpdateProjection(overlayCamera.projection);
    camera.Update(0.0f);
    overlayCamera.Update(0.0f);
    // The targets are rebuilt at the new size directly rather than through the pool.
    depthTarget.Init(width, height, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
    sceneTarget.Init(width, height, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);
    blur.Resize(width, height);
    dof.target.Resize(width, height);
}

} // namespace QuillonGL
