/*
 * Animates the opening: a black sphere mirroring the sky box, a tilting title group, spectrum
 * bars, a rising ring with a spinning logo, a title cloud and a widening circle, all timed by
 * scene seconds and the music's spectrum. Init loads every model, program and texture, fixes the
 * sampler units and places the camera eight units back looking at the origin; it must run before
 * Update or Render. Update only advances member values such as scales, alphas, angles and offsets.
 * Render reads those values to draw the backdrop and the scene into colorTarget, then hands that
 * target to GlowFinish. Nothing is drawn in Update, and Render changes no animation value except
 * the bar heights.
 */
#include "scenes/IntroScene.h"

#include "core/Angles.h"
#include "core/Backdrop.h"
#include "core/TargetPool.h"
#include "core/TextureLoaders.h"
#include "core/TextureUnits.h"
#include "core/TitleCloud.h"
#include "core/Uniforms.h"
#include "fx/GlowFinish.h"
#include "music/MusicStream.h"
#include "music/SpectrumBin.h"

#include "platform/GL.h"
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>

namespace QuillonGL
{

IntroScene::~IntroScene() {}

void IntroScene::Init(int width, int height, MusicStream* music, BeatClock* beat)
{
    this->music = music;
    nearPlane = 1.0f;
    farPlane = 100.0f;
    this->width = width;
    this->height = height;
    this->beat = beat;

    sphereModel.Load("data/s.qvx");
    ringModel.Load("data/ring.obj");
    logoModel.Load("data/halcyon.obj");
    helloModel.Load("data/hello.obj");
    titleModel.Load("data/cantBeBotheredPlane.obj");

    skybox = SharedSkyboxCubemap(sharedSkybox);

    TargetPool::Init(targets, colorTarget, width, height, GL_RGB16F, GL_RGB, GL_DEPTH_COMPONENT);

    sphereShader = Shader("data/Shaders/Intro/blackSphere.vs", "data/Shaders/Intro/blackSphere.fs");
    screenShader = Shader("data/Shaders/screenQuadShader.vs", "data/Shaders/screenQuadShader.fs");
    ringShader = Shader("data/Shaders/Intro/ring.vs", "data/Shaders/Intro/ring.fs");
    textShader = Shader("data/Shaders/Intro/text.vs", "data/Shaders/Intro/text.fs");
    uiShader = Shader("data/Shaders/ui.vs", "data/Shaders/ui.fs");
    titleShader = Shader("data/Shaders/Intro/testPo.vs", "data/Shaders/Intro/testPo.fs");

    bloom.Init(width, height, targets);
    vignette.Init(width, height, targets);

    circleTexture.Load("data/introCircle.png", true);
    sphereMapTexture.Load("data/introSphereMap.jpg", false);
    ringDiffuseTexture.Load("data/ringDiffuse.jpg", false);
    ringNormalTexture.Load("data/ringNormal.jpg", false);
    titleTexture.Load("data/text2.png", true);
    barTexture.Load("data/w.jpg", false);

    screenQuad.Build();
    unitQuad.Build();

    // Sampler units are set once here. Render binds textures and cube maps to units 0 and 1 to
    // match.
    glUseProgram(sphereShader.ID);
    SetUniform(sphereShader.ID, "tubeTexture", 0);
    glUseProgram(uiShader.ID);
    SetUniform(uiShader.ID, "uiTexture", 0);
    glUseProgram(ringShader.ID);
    SetUniform(ringShader.ID, "ringDiffuseMap", 0);
    SetUniform(ringShader.ID, "ringNormalMap", 1);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    flashTint = glm::vec3(0.4f, 0.4f, 1.0f);

    camera = Camera(glm::vec3(0.0f, 0.0f, 8.0f));
    camera.SetPosition(glm::vec3(0.0f, 0.0f, 8.0f));
    camera.lookAt = glm::vec3(0.0f);

    // The picture starts fully faded. Update lowers this by 1.5 per second, so it reaches 0 after
    // about 0.67 s. GlowFinish gets the value itself, and the title cloud gets 1 minus it.
    fadeIn = 1.0f;
    UpdateProjection(camera.projection);
}

void IntroScene::Update(float dt)
{
    time += dt;
    deltaTime = dt;
    const float s = time;

    fadeIn -= 1.5f * dt;
    if (fadeIn < 0.0f)
        fadeIn = 0.0f;

    noisePhase += 2.0f * dt;

    // The show's first bass note, not the start of playback, sets the title moving.
    if (!musicStarted && SpectrumBin(music, 2) > 0.005f)
        musicStarted = true;

    // Until the latch trips, the title, sphere and noise stay where Init left them, however much
    // time has passed.
    if (musicStarted)
    {
        // The tilt grows 45 degrees a second, so it takes two seconds to reach 90 and may
        // overshoot by one frame's step. The noise and group growth wait for that, and also for
        // the 9 to 25 s window.
        if (titleTilt < 90.0f)
        {
            titleTilt += 45.0f * dt;
        }
        else if (s > 9.0f && s < 25.0f)
        {
            if (noiseAmount < 1.0f)
                noiseAmount += dt;
            groupGrowth += 0.25f * dt;
        }
        if (s < 25.0f)
        {
            // From zero, growing by a full unit takes 1.85 s. After 40.5 s the cap rises to 1.4.
            sphereScale += dt / 1.85f;
            if (sphereScale > 1.0f)
                sphereScale = 1.0f;
        }
    }

    // The bars fade in at one unit a second from 9 s and out from 25 s. The clamps below hold the
    // alpha in 0..1.
    if (s > 9.0f && s < 15.0f)
        barsAlpha += dt;
    if (s > 25.0f)
        barsAlpha -= dt;
    if (barsAlpha < 0.0f)
        barsAlpha = 0.0f;
    if (barsAlpha > 1.0f)
        barsAlpha = 1.0f;

    // The rising ring's starting depth shrinks by one unit a second from 4.75 s and stops at 0.
    if (s > 4.75f)
    {
        ringDepth -= dt;
        if (ringDepth <= 0.0f)
            ringDepth = 0.0f;
    }

    if (s > 25.0f)
    {
        logoGlow += 0.2f * dt;
        if (logoGlow > 1.0f)
            logoGlow = 1.0f;
    }

    if (s > 29.5f)
    {
        logoSpin += 15.0f * dt;
        if (logoSpin > 180.0f)
            logoSpin = 180.0f;
    }

    // These steps are per frame, not per second: each frame removes, or adds, that frame's bin-2
    // level. Faster frame rates therefore move them sooner.
    if (s > 40.5f)
    {
        noiseAmount -= SpectrumBin(music, 2);
        if (noiseAmount < 0.0f)
            noiseAmount = 0.0f;
        sphereScale += SpectrumBin(music, 2);
        if (sphereScale > 1.4f)
            sphereScale = 1.4f;
    }

    // From 42 s the flash is reset each frame to 100 times bin 4. The title is hidden, the ring
    // rises 4 units a second and the sphere drops 2 units a second.
    if (s > 42.0f)
    {
        flashAmount = SpectrumBin(music, 4) * 100.0f;
        showTitle = false;
        ringRise += 4.0f * dt;
        sphereOffsetY -= 2.0f * dt;
    }

    // Before 42 s this only drains whatever flash is left, at 0.125 a second.
    if (flashAmount > 0.0f)
    {
        flashAmount -= 0.125f * dt;
        if (flashAmount < 0.0f)
            flashAmount = 0.0f;
    }

    // The circle widens 1.5 units a second while its alpha falls 0.5 a second, so from 1 it is
    // gone two seconds after 5 s.
    if (s > 5.0f)
    {
        circleGrowth += 1.5f * dt;
        // No floor: once below zero the circle is simply invisible.
        circleAlpha -= 0.5f * dt;
    }

    camera.Update(dt);
    lightPosition = glm::vec3(-10.0f, 0.0f, 1.0f);
}

void IntroScene::UpdateBarHeights()
{
    // Entry i + 8 (0..16) reads bin 9 - |i|. The centre bar reads bin 9 and the outer bars read
    // bin 1; for example, i = -3 and i = 3 both read bin 6.
    for (int i = -8; i <= 8; ++i)
    {
        if (!IsBarDrawn(i))
            continue;
        barHeights[i + 8] = SpectrumBin(music, 9 - std::abs(i)) * 10.0f;
    }
}

// Bars sit 2 units apart in x at depth -10. The last translate acts after the scale, so it moves
// the quad h units (by -h when mirrored), and the mirrored copy is the same bar reflected in y
// below -1.6.
glm::mat4 IntroScene::BarModel(int i, float h, bool mirrored)
{
    glm::mat4 model(1.0f);
    model = glm::translate(model, glm::vec3(2.0f * static_cast<float>(i), mirrored ? -1.6f : 0.8f, -10.0f));
    model = glm::scale(model, glm::vec3(0.4f, mirrored ? -h : h, 1.0f));
    model = glm::translate(model, glm::vec3(0.0f, 1.0f, 0.0f));
    return model;
}

void IntroScene::DrawObjects()
{
    const glm::vec3 viewPos = camera.position;

    glm::mat4 sphere(1.0f);
    sphere = glm::translate(sphere, glm::vec3(0.0f, sphereOffsetY, 0.0f));
    sphere = glm::scale(sphere, glm::vec3(sphereScale));
    SetUniform(sphereShader.ID, "model", sphere);
    SetUniform(sphereShader.ID, "time",
               static_cast<float>(static_cast<double>(time) / 5.0 + static_cast<double>(noisePhase)));
    SetUniform(sphereShader.ID, "noiseScale", noiseAmount);
    SetUniform(sphereShader.ID, "flashColor", flashTint * flashAmount);
    sphereModel.Draw(sphereShader, true);
    // Leaves the sphere program with no time or noise offset for any later draw with it.
    SetUniform(sphereShader.ID, "time", 0.0f);
    SetUniform(sphereShader.ID, "noiseScale", 0.0f);

    glUseProgram(ringShader.ID);
    SetUniform(ringShader.ID, "view", camera.view);
    SetUniform(ringShader.ID, "projection", camera.projection);

    if (showTitle)
    {
        glm::mat4 group(1.0f);
        // The whole title group (ring, logo and greeting) tilts back about x as titleTilt climbs
        // to 90, and grows by groupGrowth.
        group = glm::rotate(group, -titleTilt * degreesToRadians, glm::vec3(1.0f, 0.0f, 0.0f));
        group = glm::scale(group, glm::vec3(0.7f + groupGrowth));
        SetUniform(ringShader.ID, "model", group);
        SetUniform(ringShader.ID, "lightPos", lightPosition);
        SetUniform(ringShader.ID, "viewPos", viewPos);
        BindTexture2D(0, sphereMapTexture.id);
        ringModel.Draw(ringShader, false);
        logoModel.Draw(ringShader, false);
        helloModel.Draw(ringShader, false);
    }

    glm::mat4 risingRing(1.0f);
    // Scaling before translating scales the offset as well, so the ring's height is 1.2 ×
    // (ringRise - ringDepth).
    risingRing = glm::scale(risingRing, glm::vec3(1.2f));
    risingRing = glm::translate(risingRing, glm::vec3(0.0f, ringRise - ringDepth, 0.0f));
    SetUniform(ringShader.ID, "model", risingRing);
    SetUniform(ringShader.ID, "lightPos", lightPosition);
    SetUniform(ringShader.ID, "viewPos", viewPos);
    BindTexture2D(0, sphereMapTexture.id);
    ringModel.Draw(ringShader, false);

    glUseProgram(textShader.ID);
    // Built on the ring's matrix, so the logo rises with the ring while turning up to 180 degrees
    // about y.
    const glm::mat4 logo = glm::rotate(risingRing, logoSpin * degreesToRadians, glm::vec3(0.0f, 1.0f, 0.0f));
    SetUniform(textShader.ID, "view", camera.view);
    SetUniform(textShader.ID, "projection", camera.projection);
    SetUniform(textShader.ID, "model", logo);
    SetUniform(textShader.ID, "lightPos", lightPosition);
    SetUniform(textShader.ID, "viewPos", viewPos);
    // A grey glow from 0 to 1 over five seconds after 25 s.
    SetUniform(textShader.ID, "flashColor", glm::vec3(logoGlow));
    logoModel.Draw(textShader, false);
    helloModel.Draw(textShader, false);
}

void IntroScene::Render()
{
    // The background picture under everything.
    DrawBackdrop(colorTarget, screenShader, screenQuad, sphereMapTexture.id);

    glUseProgram(sphereShader.ID);
    SetUniform(sphereShader.ID, "skybox", 0);
    BindCubeMap(0, skybox);
    SetUniform(sphereShader.ID, "skybox2", 1);
    // The intro has no second cube map, so unit 1 is left empty.
    BindCubeMap(1, 0);
    SetUniform(sphereShader.ID, "view", camera.view);
    SetUniform(sphereShader.ID, "projection", camera.projection);
    SetUniform(sphereShader.ID, "lightPos", lightPosition);
    SetUniform(sphereShader.ID, "viewPos", camera.position);
    DrawObjects();

    // Spectrum bars, mirrored below; blending is left as the previous frame's title pass set it.
    glUseProgram(uiShader.ID);
    SetUniform(uiShader.ID, "view", camera.view);
    SetUniform(uiShader.ID, "projection", camera.projection);
    SetUniform(uiShader.ID, "setColor", glm::vec3(0.2f, 0.2f, 0.205f));
    // Bar heights are refreshed here, once per drawn frame, rather than in Update.
    UpdateBarHeights();
    for (int i = -8; i <= 8; ++i)
    {
        if (!IsBarDrawn(i))
            continue;
        const float h = barHeights[i + 8];
        for (bool mirrored : {false, true})
        {
            SetUniform(uiShader.ID, "model", BarModel(i, h, mirrored));
            SetUniform(uiShader.ID, "alpha", barsAlpha);
            BindTexture2D(0, barTexture.id);
            unitQuad.Draw();
        }
    }

    if (showTitle)
    {
        glm::mat4 title(1.0f);
        title = glm::translate(title, glm::vec3(0.0f, 0.0f, -10.0f));
        title = glm::scale(title, glm::vec3(32.0f, 20.0f, 20.0f));
        DrawTitleCloud(titleShader, titleModel, camera, time, title,
                       static_cast<float>(1.0 - static_cast<double>(fadeIn)), titleTexture.id, false, height);

        glUseProgram(uiShader.ID);
        SetUniform(uiShader.ID, "view", camera.view);
        SetUniform(uiShader.ID, "projection", camera.projection);
        glm::mat4 circle(1.0f);
        // The circle starts tilted 90 degrees about x and turns flat toward the camera as the
        // title tilts away.
        circle = glm::rotate(circle, (90.0f - titleTilt) * degreesToRadians, glm::vec3(1.0f, 0.0f, 0.0f));
        circle = glm::scale(circle, glm::vec3(1.4f + circleGrowth, 1.4f + circleGrowth, 1.0f));
        SetUniform(uiShader.ID, "model", circle);
        SetUniform(uiShader.ID, "alpha", circleAlpha);
        BindTexture2D(0, circleTexture.id);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        unitQuad.Draw();
    }

    // The same fadeIn that fades the title cloud in also fades the whole picture in.
    GlowFinish(bloom, vignette, colorTarget.colorTexture, screenShader, screenQuad, fadeIn);
}

void IntroScene::OnResize(int width, int height)
{
    this->width = width;
    this->height = height;
    glViewport(0, 0, width, height);
    UpdateProjection(camera.projection);
    // Only the targets are resized. The bars, title and sphere take the new aspect through the
    // camera's projection.
    colorTarget.Resize(width, height);
    bloom.target.Resize(width, height);
    vignette.target.Resize(width, height);
}

} // namespace QuillonGL
