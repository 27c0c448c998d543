#include "scenes/BallerinaScene.h"

#include "core/FillCounter.h"
#include "core/TargetPool.h"
#include "core/TextureUnits.h"
#include "core/Uniforms.h"

#include "platform/GL.h"
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace QuillonGL
{

namespace
{

const glm::vec3 yAxis(0.0f, 1.0f, 0.0f);

} // namespace

BallerinaScene::~BallerinaScene() {}

void BallerinaScene::Init(int width, int height, MusicStream* music, BeatClock* beat)
{
    this->width = width;
    this->height = height;
    this->music = music;
    this->beat = beat;
    nearPlane = 5.0f;
    farPlane = 150.0f;
    fadeToWhite = 1.0f;

    camera = Camera(glm::vec3(0.0f, 0.0f, 8.0f));
    camera.SetPosition(glm::vec3(0.0f, 0.0f, 8.0f));
    UpdateProjection(camera.projection);

    // Held still: a look-at goal left at the origin would glide onto the eye, and one frame of half a second
    // or more lands it there, losing the backdrop and the credits for the rest of the scene.
    overlayCamera = FixedCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    UpdateProjection(overlayCamera.projection);

    reflectionTarget.Init(reflectionSize, reflectionSize);
    unitQuad.Build();

    ballerina.Load("data/ballerina.obj");
    ring.Load("data/ring2.obj");
    cherryBallerina.Load("data/cherryBallerina.obj");
    ballerinaClothes.Load("data/ballerinaClothes.obj");

    backdropTexture.Load("data/g1.jpg", false);
    cherryTexture.Load("data/cherryTexture.jpg", false);
    creditsTexture.Load("data/credits.png", true);

    glassShader = Shader("data/Shaders/Ballerina/glass.vs", "data/Shaders/Ballerina/glass.fs");
    glassPostProcessShader =
        Shader("data/Shaders/Ballerina/glassPostProcess.vs", "data/Shaders/Ballerina/glassPostProcess.fs");
    glassColorShader = Shader("data/Shaders/Ballerina/glassColor.vs", "data/Shaders/Ballerina/glassColor.fs");
    ringShader = Shader("data/Shaders/Intro/ring.vs", "data/Shaders/Intro/ring.fs");
    cherryShader = Shader("data/Shaders/Climb/cherry.vs", "data/Shaders/Climb/cherry.fs");
    depthShader =
        Shader("data/Shaders/EndScene/depthBufferShader.vs", "data/Shaders/EndScene/depthBufferShader.fs");
    clothShader = Shader("data/Shaders/Ballerina/cloth.vs", "data/Shaders/Ballerina/cloth.fs");
    uiShader = Shader("data/Shaders/Ballerina/ui.vs", "data/Shaders/Ballerina/ui.fs");

    TargetPool::Init(targets, backFaceTarget, width, height, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
    TargetPool::Init(targets, frontFaceTarget, width, height, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
    TargetPool::Init(targets, depthTarget, width, height, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
    TargetPool::Init(targets, colorTarget, width, height, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);

    blur.Init(width, height, targets);
    depthOfField.Init(width, height, targets);

    screenQuad.Build();

    camera.SetPosition(glm::vec3(0.0f, 4.0f, 10.0f));
    camera.lookAt = glm::vec3(0.0f, 3.0f, 0.0f);
    creditsAlpha = 0.0f;

    glUseProgram(uiShader.ID);
    SetUniform(uiShader.ID, "uiTexture", 0);
}

void BallerinaScene::Update(float dt)
{
    time += dt;
    deltaTime = dt;
    const float t = time;

    // The scene runs with a shorter range than the one it was built with.
    nearPlane = 1.0f;
    farPlane = 100.0f;
    UpdateProjection(camera.projection);
    UpdateProjection(overlayCamera.projection);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_ONE, GL_ZERO);

    if (t > 0.0f)
    {
        grow = std::min(grow + 2.0f * dt, 1.0f);
        pwr -= 120.0f * dt;
    }
    if (t > 1.0f)
        colorify = std::min(colorify + 0.2f * dt, 1.0f);
    pwr = std::max(pwr, 35.0f);
    fadeToWhite = std::max(fadeToWhite - 0.5f * dt, 0.0f);

    camera.targetPosition = glm::vec3(7.0f, 5.0f, 7.0f);
    camera.targetLookAt = glm::vec3(4.0f, 5.0f, 0.0f);
    camera.lookSpeed = 2.0f;

    rise += dt / 20.0f;
    // The glass is lit from where the eye was a frame ago.
    lightPosition = camera.position;

    if (t > 5.0f && t < 10.0f)
        creditsAlpha += 0.5f * dt;
    if (t > 12.5f)
        creditsAlpha -= 0.5f * dt;
    creditsAlpha = std::clamp(creditsAlpha, 0.0f, 1.0f);

    if (t > 12.0f)
        lookUp = true;
    if (lookUp)
    {
        camera.targetPosition = glm::vec3(4.0f, 10.0f, 4.0f);
        camera.targetLookAt = glm::vec3(0.0f, 25.0f, 0.0f);
    }

    camera.Update(dt);
    overlayCamera.Update(dt);
}

glm::mat4 BallerinaScene::ReflectionFaceView(int face)
{
    // A cube map is looked up with its faces' s and t running against the rendered picture's x and y on
    // the four side faces, so those faces are drawn upside down (up = -y); the top and bottom faces look
    // along y with up towards +z and -z.
    static const glm::vec3 directions[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                            {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    static const glm::vec3 ups[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
    const int i = std::clamp(face, 0, 5);
    return glm::lookAt(glm::vec3(0.0f), directions[i], ups[i]);
}

glm::mat4 BallerinaScene::ReflectionProjection(float nearPlane, float farPlane)
{
    return glm::perspective(glm::radians(90.0f), 1.0f, nearPlane, farPlane);
}

glm::mat4 BallerinaScene::GlassModel() const
{
    glm::mat4 model = glm::scale(glm::mat4(1.0f), glm::vec3(2.2f * grow));
    model = glm::rotate(model, -0.2f * time, yAxis);
    return glm::translate(model, glm::vec3(0.0f, rise, 0.0f));
}

glm::mat4 BallerinaScene::CherryModel() const
{
    glm::mat4 model = glm::rotate(glm::mat4(1.0f), -0.2f * time, yAxis);
    return glm::scale(model, glm::vec3(5.0f * grow));
}

glm::mat4 BallerinaScene::ReflectedCherryModel() const
{
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -6.0f, 0.0f));
    model = glm::rotate(model, -time, yAxis);
    model = glm::rotate(model, -0.3839724f, yAxis);
    return glm::scale(model, glm::vec3(5.0f));
}

glm::mat4 BallerinaScene::BackdropModel()
{
    return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -25.0f)),
                      glm::vec3(30.0f, 25.0f, 1.0f));
}

glm::mat4 BallerinaScene::CreditsModel()
{
    return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(13.0f, 0.0f, -25.0f)),
                      glm::vec3(10.0f, 5.0f, 1.0f));
}

void BallerinaScene::DrawPicture(unsigned int texture, const glm::mat4& model, float alpha)
{
    glUseProgram(uiShader.ID);
    SetUniform(uiShader.ID, "view", overlayCamera.view);
    SetUniform(uiShader.ID, "projection", overlayCamera.projection);
    BindTexture2D(0, texture);
    SetUniform(uiShader.ID, "setColor", glm::vec3(1.0f));
    SetUniform(uiShader.ID, "model", model);
    SetUniform(uiShader.ID, "alpha", alpha);
    unitQuad.Draw();
}

void BallerinaScene::DrawFigures(const Shader& shader, bool figuresOnly)
{
    SetUniform(shader.ID, "projection", camera.projection);
    SetUniform(shader.ID, "view", camera.view);
    SetUniform(shader.ID, "model", GlassModel());
    ballerina.Draw(shader, false);
    if (figuresOnly)
        return;

    glUseProgram(cherryShader.ID);
    SetUniform(cherryShader.ID, "view", camera.view);
    SetUniform(cherryShader.ID, "projection", camera.projection);
    SetUniform(cherryShader.ID, "model", CherryModel());
    SetUniform(cherryShader.ID, "lightPos", lightPosition);
    SetUniform(cherryShader.ID, "viewPos", camera.position);
    BindTexture2D(0, cherryTexture.id);
    cherryBallerina.Draw(cherryShader, true);

    // The backdrop is the only picture that takes colour; the cube and credits passes keep this value.
    glUseProgram(uiShader.ID);
    SetUniform(uiShader.ID, "colorify", colorify);
    DrawPicture(backdropTexture.id, BackdropModel(), 1.0f);
}

void BallerinaScene::RenderReflections()
{
    glViewport(0, 0, reflectionTarget.width, reflectionTarget.height);
    glBindFramebuffer(GL_FRAMEBUFFER, reflectionTarget.fbo);
    const FillSection section("reflection");
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const glm::mat4 projection = ReflectionProjection(nearPlane, farPlane);
    for (int face = 0; face < 6; ++face)
    {
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, reflectionTarget.cubeTexture, 0);
        glClearColor(0.6f, 0.6f, 0.7f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        // The figure is seen from the origin in the face's direction; "lightPos" and "viewPos" keep the
        // colour pass's values.
        const glm::mat4 view = ReflectionFaceView(face);
        glUseProgram(cherryShader.ID);
        SetUniform(cherryShader.ID, "view", view);
        SetUniform(cherryShader.ID, "projection", projection);
        SetUniform(cherryShader.ID, "model", ReflectedCherryModel());
        BindTexture2D(0, cherryTexture.id);
        cherryBallerina.Draw(cherryShader, true);

        // The backdrop fills every face, so whichever way the glass bends the view it finds the picture.
        // Its colour is given here too: a frame drawn without one before it (a still) would otherwise
        // mirror a grey backdrop in the glass.
        glUseProgram(uiShader.ID);
        SetUniform(uiShader.ID, "colorify", colorify);
        DrawPicture(backdropTexture.id, BackdropModel(), 1.0f);
    }
}

void BallerinaScene::RenderFaces(const Framebuffer& target, unsigned int culledFaces)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glUseProgram(glassShader.ID);
    glCullFace(culledFaces);
    DrawFigures(glassShader, true);
}

void BallerinaScene::Render()
{
    RenderReflections();

    UpdateProjection(camera.projection);
    camera.Update(0.0f);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);

    // Depth of the glass figure alone, for the depth of field.
    glBindFramebuffer(GL_FRAMEBUFFER, depthTarget.fbo);
    glUseProgram(depthShader.ID);
    BindTexture2D(0, backdropTexture.id);
    SetUniform(depthShader.ID, "view", camera.view);
    SetUniform(depthShader.ID, "projection", camera.projection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    DrawFigures(depthShader, true);

    RenderFaces(backFaceTarget, GL_FRONT);
    RenderFaces(frontFaceTarget, GL_BACK);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    // The lit picture: glass through the reflection cube, the cherry dancer, the backdrop.
    glBindFramebuffer(GL_FRAMEBUFFER, colorTarget.fbo);
    glUseProgram(glassColorShader.ID);
    glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    SetUniform(glassColorShader.ID, "skybox", 0);
    BindCubeMap(0, reflectionTarget.cubeTexture);
    SetUniform(glassColorShader.ID, "lightPos", lightPosition);
    SetUniform(glassColorShader.ID, "viewPos", camera.position);
    DrawFigures(glassColorShader, false);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    blur.Apply(10, colorTarget.colorTexture);
    // No bloom or vignette: the composite below reads the depth of field's picture, so theirs would never
    // be seen.
    depthOfField.Apply(colorTarget.colorTexture, depthTarget.colorTexture, blur.ResultTexture(), 90.0f,
                       100.0f, nearPlane, farPlane);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const FillSection screen("screen");
    glClearColor(0.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(glassPostProcessShader.ID);
    SetUniform(glassPostProcessShader.ID, "screenTexture", 0);
    SetUniform(glassPostProcessShader.ID, "depthNearTexture", 1);
    SetUniform(glassPostProcessShader.ID, "depthFarTexture", 2);
    SetUniform(glassPostProcessShader.ID, "fadeToWhite", fadeToWhite);
    SetUniform(glassPostProcessShader.ID, "pwr", pwr);
    BindTexture2D(0, depthOfField.target.colorTexture);
    BindTexture2D(1, backFaceTarget.colorTexture);
    BindTexture2D(2, frontFaceTarget.colorTexture);
    screenQuad.Draw();

    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawPicture(creditsTexture.id, CreditsModel(), creditsAlpha);
    glDisable(GL_BLEND);
}

void BallerinaScene::OnResize(int width, int height)
{
    this->width = width;
    this->height = height;
    glViewport(0, 0, width, height);
    UpdateProjection(camera.projection);
    colorTarget.Init(width, height, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);
    backFaceTarget.Init(width, height, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
    frontFaceTarget.Init(width, height, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
    depthTarget.Init(width, height, GL_RG16F, GL_RG, GL_DEPTH_COMPONENT16);
    blur.Resize(width, height);
    depthOfField.target.Resize(width, height);
}

} // namespace QuillonGL
