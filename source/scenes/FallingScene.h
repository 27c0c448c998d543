#pragma once

#include "core/Camera.h"
#include "core/CubeFramebuffer.h"
#include "core/Framebuffer.h"
#include "core/Model.h"
#include "core/SOILTexture.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "core/UnitQuad.h"
#include "fx/Bloom.h"
#include "fx/Vignette.h"
#include "particles/FallingParticles.h"
#include "scenes/Scene.h"

#include <glm/glm.hpp>

#include <vector>

namespace QuillonGL
{

// The shaft: the Intro's black sphere comes to rest while forty rings with glowing halos stream up past it,
// a tunnel rises from far below, pale particles drift up and six light beams behind it light up in pairs on
// the beat. The sphere mirrors the sky box and a cube map of the rings and tunnel re-rendered every frame.
// At the end the sphere sinks, the tunnel shoots up and the picture fades.
class FallingScene : public Scene
{
public:
    ~FallingScene() override;
    using Scene::Init;
    void Init(int width, int height, MusicStream* music, BeatClock* beat) override;
    void Update(float dt) override;
    void Render() override;
    void OnResize(int width, int height) override;

    // Beam i (-3..3, 0 never drawn) sits at x = +-(20 + 5|i|), 40 units ahead of the overlay camera and
    // stretched 40-fold upwards.
    static glm::mat4 BeamModel(int i);
    // The pair |i| == beatPhase is held fully lit; every beam then fades by one frame's worth, the held
    // pair included, so a pair falls below zero (invisible) once the phase has moved on.
    void LightBeamPair();
    void FadeBeams();
    // The rings' halos' "flashColor": the sphere's colour at a steady low glow plus the beat flash.
    glm::vec3 HaloGlow() const;
    // The rings and tunnel into all six faces of `envMap`, then the camera, framebuffer 0 and the window's
    // viewport restored.
    void CaptureEnvironment();
    glm::mat4 RingModel(size_t i) const;
    glm::mat4 TunnelModel() const;

    float spectrumSum = 0.0f;
    float sphereScale = 1.4f;
    float bassLevel = 0.0f;
    float ringWrapHeight = -312.0f;
    float ringRiseSpeed = 4.0f;
    float sphereSink = 0.0f;
    float tunnelRise = 0.0f;
    float fadeAmount = 0.0f;
    // Entry i + 3 for beam i = -3..3.
    float beamAlpha[7] = {};
    float beatPhase = 0.0f;
    float beatCount = 0.0f;
    float beatFlash = 0.0f;
    Shader sphereShader;
    Shader screenShader;
    Shader depthShader;
    Shader ringShader;
    Shader textShader;
    Shader uiShader;
    // Loaded with the others but never drawn with: the particles bring their own program.
    Shader particleShader;
    Camera camera;
    // Fixed at the origin looking along +z, for the beams.
    Camera overlayCamera;
    glm::vec3 lightPosition = glm::vec3(-10.0f, 0.0f, 1.0f);
    glm::vec3 sphereFlashBase = glm::vec3(0.4f, 0.4f, 1.0f);
    // x: the ring's turn about +y in degrees; y: its height; z unused.
    std::vector<glm::vec3> rings;
    // The circle and ring pictures are loaded but not bound here.
    SOILTexture circleTexture;
    SOILTexture sphereMapTexture;
    SOILTexture ringDiffuseTexture;
    SOILTexture ringNormalTexture;
    SOILTexture beamTexture;
    SOILTexture pollenTexture;
    unsigned int skybox = 0;
    CubeFramebuffer envMap;
    Framebuffer sceneTarget;
    Model sphereModel;
    Model ringModel;
    Model ringGlowModel;
    Model tunnelModel;
    Bloom bloom;
    Vignette vignette;
    ScreenQuad screenQuad;
    UnitQuad beamQuad;
    FallingParticles particles;
    // Height of the falling black sphere, handed from the Intro to the Falling scene every Intro frame.
    float sphereOffsetY = 0.0f;

private:
    // The sphere in `program` (already current), then the rings, their glows and the tunnel in their own
    // programs, all with the camera's current view and projection.
    void DrawGeometry(const Shader& program);
    // Makes `program` current with the camera's matrices, the light and `model`.
    void UseLitProgram(const Shader& program, const glm::mat4& model);
    void DrawRings();
    void DrawTunnel();
};

} // namespace QuillonGL
