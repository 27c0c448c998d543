#include "scenes/TubeScene.h"

#include "core/Angles.h"
#include "core/Backdrop.h"
#include "core/TargetPool.h"
#include "core/TextureLoaders.h"
#include "core/TextureUnits.h"
#include "core/TitleCloud.h"
#include "core/Uniforms.h"
#include "fx/GlowFinish.h"
#include "music/BeatClock.h"
#include "music/SpectrumBin.h"

#include "platform/GL.h"
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QuillonGL
{

namespace
{

// The path parameter runs over [-2pi, 2pi): where a pulse head starts and where it wraps.
constexpr float pathStart = -6.2831855f;
constexpr double pathEnd = 6.283185307179586;

// Tube B runs this many radians of phase behind tube A, which interleaves the two coils.
constexpr float lagB = 3.0f;

constexpr float tilt = 22.0f * degreesToRadians;

// The pollen's layer is a quarter of the picture's size each way: its sprites are hundreds of pixels wide
// and soft to their edges, and the layer is a sixteenth of the pixels to blend.
constexpr int pollenReduction = 4;

} // namespace

TubeScene::~TubeScene() {}

glm::vec3 TubeScene::CoilPoint(float x, float s, float lag)
{
    const float u = 0.5f * s + x + lag;
    return glm::vec3(3.0f * x + std::cos(u), 4.0f * std::cos(u), 4.0f * std::sin(u));
}

float TubeScene::AdvancePulseHead(float head, float strength, float dt)
{
    head += strength * dt * 3.0f;
    if (static_cast<double>(head) > pathEnd)
        head = pathStart;
    return head;
}

glm::vec3 TubeScene::PulseColor(float band, float pulse)
{
    const float grey = 0.5f * band + 0.2f * pulse;
    return glm::vec3(grey, grey, band + 0.5f * pulse);
}

void TubeScene::Init(int width, int height, MusicStream* music, BeatClock* beat)
{
    this->music = music;
    nearPlane = 1.0f;
    farPlane = 1000.0f;
    this->width = width;
    this->height = height;
    this->beat = beat;

    // The show loads these models here as well; nothing in this scene draws them.
    for (const char* unused : {"data/s.qvx", "data/cIn.obj", "data/cOut.obj", "data/tunnel.obj"})
        Model().Load(unused);
    titleModel.Load("data/cantBeBotheredPlane.obj");
    SharedSkyboxCubemap(sharedSkybox);

    TargetPool::Init(targets, colorTarget, width, height, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);

    // Two programs from the same files, so each tube keeps its own pulse uniforms between frames.
    tubeShaderA = Shader("data/Shaders/StrangerTubes/strangerTubesShader.vs",
                         "data/Shaders/StrangerTubes/strangerTubesShader.fs");
    tubeShaderB = Shader("data/Shaders/StrangerTubes/strangerTubesShader.vs",
                         "data/Shaders/StrangerTubes/strangerTubesShader.fs");
    screenShader = Shader("data/Shaders/screenQuadShader.vs", "data/Shaders/screenQuadShader.fs");
    titleShader = Shader("data/Shaders/StrangerTubes/testPo.vs", "data/Shaders/StrangerTubes/testPo.fs");
    particleShader = Shader("data/Shaders/Particles/basicNoBillboard.vs", "data/Shaders/Particles/basic.fs");
    // Loaded as the show does, never drawn with.
    Shader("data/Shaders/Intro/depthBufferShader.vs", "data/Shaders/Intro/depthBufferShader.fs");
    Shader("data/Shaders/Intro/ring.vs", "data/Shaders/Intro/ring.fs");
    Shader("data/Shaders/Intro/text.vs", "data/Shaders/Intro/text.fs");
    Shader("data/Shaders/ui.vs", "data/Shaders/ui.fs");

    bloom.Init(width, height, targets);
    vignette.Init(width, height, targets);

    titleTexture.Load("data/text1.png", true);
    backgroundTexture.Load("data/underworld.jpg", false);
    pollenTexture.Load("data/pollen.png", true);
    SOILTexture().Load("data/ringDiffuse.jpg", false);
    SOILTexture().Load("data/ringNormal.jpg", false);

    screenQuad.Build();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    // Pollen through the program that keeps each quad in its plane; no depth pass, so no depth program.
    particles.program = particleShader.ID;
    particles.depthProgram = ~0u;
    particles.texture = pollenTexture.id;
    particles.initialCount = 0;
    particles.maxParticles = 5000;
    particles.Prepare();
    particles.offset = glm::vec3(0.0f, 0.0f, -20.0f);
    particles.spawnRate = 0.3f;
    particles.particleScale = glm::vec3(30.0f);
    pollenLayer.Init(width, height, pollenReduction, GL_RGB16, GL_RGB);

    camera = Camera(glm::vec3(0.0f, 0.0f, 8.0f));
    camera.SetPosition(glm::vec3(0.0f, 0.0f, 12.0f));
    camera.lookAt = glm::vec3(0.0f);
    UpdateProjection(camera.projection);

    // Both buffers are sized by the default path's 252 points; the coil keeps that count every frame.
    for (TubeMesh* tube : {&tubeA, &tubeB})
    {
        tube->sides = 17.0f;
        tube->radius = tube == &tubeA ? 0.85f : 0.5f;
        tube->normalizeNormals = tube == &tubeB;
        tube->GenerateDefaultPath(0.0f);
        tube->Rebuild();
        tube->drawMode = GL_TRIANGLE_STRIP;
        tube->Build();
    }

    fade = 1.0f;
}

void TubeScene::UpdateTube(TubeMesh& tube, const Shader& shader, float& pulseHead, float pulse, float lag,
                           int bin, float dt)
{
    const float s = time;
    tube.GeneratePath([s, lag](float x) { return CoilPoint(x, s, lag); });

    glUseProgram(shader.ID);
    pulseHead = AdvancePulseHead(pulseHead, pulse, dt);
    SetUniform(shader.ID, "sizePos", CoilPoint(pulseHead, s, lag));
    SetUniform(shader.ID, "pulseColor", PulseColor(SpectrumBin(music, bin), pulse));

    tube.Rebuild();
    tube.UpdateBuffer();
}

void TubeScene::UpdateTubes(float dt)
{
    UpdateTube(tubeA, tubeShaderA, pulseHeadA, pulseA, 0.0f, 16, dt);
    UpdateTube(tubeB, tubeShaderB, pulseHeadB, pulseB, lagB, 14, dt);
}

void TubeScene::Update(float dt)
{
    time += dt;
    deltaTime = dt;
    const float s = time;

    // A half step left unconsumed while another scene ran is taken at this scene's first update.
    if (beat != nullptr && beat->halfBeatFlag)
    {
        beat->halfBeatFlag = false;
        if (pulseToggle)
            pulseA = 1.0f;
        else
            pulseB = 1.0f;
        pulseToggle = !pulseToggle;
    }

    fade += s < 19.5f ? -dt : dt;
    fade = std::clamp(fade, 0.0f, 1.0f);

    UpdateTubes(dt);

    camera.Update(dt);

    pulseA = std::clamp(pulseA - 0.75f * dt, 0.0f, 1.0f);
    pulseB = std::clamp(pulseB - 0.75f * dt, 0.0f, 1.0f);

    lightPosition = glm::vec3(-10.0f, 0.0f, 1.0f);

    // Anywhere across a wide band just behind the emitter's plane; three draws in this order.
    const int r1 = std::rand();
    const int r2 = std::rand();
    const int r3 = std::rand();
    particles.emitterPosition = glm::vec3(static_cast<float>(r1 % 1000 - 500) / 500.0f * 30.0f,
                                          static_cast<float>(r2 % 1000 - 500) / 500.0f * 20.0f,
                                          static_cast<float>(r3 % 1000 - 1000) / 1000.0f);
    particles.Update(dt, camera.position);
}

void TubeScene::DrawTubes()
{
    const glm::mat4 model = glm::rotate(glm::mat4(1.0f), tilt, glm::vec3(0.0f, 0.0f, 1.0f));
    SetUniform(tubeShaderA.ID, "model", model);
    tubeA.Draw();

    glUseProgram(tubeShaderB.ID);
    SetUniform(tubeShaderB.ID, "view", camera.view);
    SetUniform(tubeShaderB.ID, "projection", camera.projection);
    SetUniform(tubeShaderB.ID, "lightPos", lightPosition);
    SetUniform(tubeShaderB.ID, "viewPos", camera.position);
    SetUniform(tubeShaderB.ID, "model", model);
    tubeB.Draw();
}

void TubeScene::Render()
{
    // The dark picture behind everything.
    DrawBackdrop(colorTarget, screenShader, screenQuad, backgroundTexture.id);

    glUseProgram(tubeShaderA.ID);
    SetUniform(tubeShaderA.ID, "view", camera.view);
    SetUniform(tubeShaderA.ID, "projection", camera.projection);
    SetUniform(tubeShaderA.ID, "lightPos", lightPosition);
    SetUniform(tubeShaderA.ID, "viewPos", camera.position);
    DrawTubes();

    pollenLayer.Begin();
    particles.Draw(camera.projection, camera.view);
    pollenLayer.Composite(colorTarget.fbo, width, height);

    // The title flashes with tube A's pulses and is gone between them.
    glm::mat4 title(1.0f);
    title = glm::translate(title, glm::vec3(0.0f, 0.0f, -10.0f));
    title = glm::scale(title, glm::vec3(60.0f));
    DrawTitleCloud(titleShader, titleModel, camera, time, title, std::min(1.0f, pulseA), titleTexture.id,
                   true, height);
    glDisable(GL_PROGRAM_POINT_SIZE);

    GlowFinish(bloom, vignette, colorTarget.colorTexture, screenShader, screenQuad, fade);
}

void TubeScene::OnResize(int width, int height)
{
    this->width = width;
    this->height = height;
    glViewport(0, 0, width, height);
    UpdateProjection(camera.projection);
    camera.Update(0.0f);
    colorTarget.Init(width, height, GL_RGB16, GL_RGB, GL_DEPTH_COMPONENT);
    bloom.target.Resize(width, height);
    vignette.target.Resize(width, height);
    pollenLayer.Resize(width, height);
}

} // namespace QuillonGL
