#pragma once

#include "core/Camera.h"
#include "core/Framebuffer.h"
#include "core/Model.h"
#include "core/SOILTexture.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "core/TubeMesh.h"
#include "fx/Bloom.h"
#include "fx/ReducedLayer.h"
#include "fx/Vignette.h"
#include "particles/TubeParticles.h"
#include "scenes/Scene.h"

#include <glm/glm.hpp>

namespace QuillonGL
{

// Two glowing tubes coiling round the same axis, one 3 radians of phase behind the other, tilted 22
// degrees, their windings sliding along with time. Every half step of the beat clock launches a pulse
// along one of them, taking turns; each tube's glow also follows one band of the spectrum. Pollen
// drifts behind over a dark picture, and a title of point sprites flashes with the first tube's pulses.
class TubeScene : public Scene
{
public:
    ~TubeScene() override;
    using Scene::Init;
    void Init(int width, int height, MusicStream* music, BeatClock* beat) override;
    void Update(float dt) override;
    void Render() override;
    void OnResize(int width, int height) override;

    // The coil both tubes follow: the point of path parameter x at scene time s, for a tube `lag`
    // radians of phase behind (0 for tube A, 3 for tube B). A coil of radius 4 round the x axis.
    static glm::vec3 CoilPoint(float x, float s, float lag);
    // A pulse head advanced by dt at the pulse's strength; past the end of the tube it starts again at
    // the beginning.
    static float AdvancePulseHead(float head, float strength, float dt);
    // The tube program's "pulseColor" for a spectrum band and a pulse strength.
    static glm::vec3 PulseColor(float band, float pulse);
    // Both tubes moved along the coil at the current `time`, pulse heads advanced by dt, their programs'
    // pulse uniforms set and their buffers refilled: the per-frame tube work of Update.
    void UpdateTubes(float dt);

    float fade = 1.0f;
    float pulseA = 0.0f;
    float pulseB = 0.0f;
    bool pulseToggle = false;
    float pulseHeadA = -6.2831855f;
    float pulseHeadB = -6.2831855f;
    Shader tubeShaderA;
    Shader tubeShaderB;
    Shader titleShader;
    Shader screenShader;
    Shader particleShader;
    Camera camera;
    glm::vec3 lightPosition = glm::vec3(0.0f);
    SOILTexture titleTexture;
    SOILTexture backgroundTexture;
    SOILTexture pollenTexture;
    Framebuffer colorTarget;
    Model titleModel;
    Bloom bloom;
    Vignette vignette;
    ScreenQuad screenQuad;
    TubeMesh tubeA;
    TubeMesh tubeB;
    TubeParticles particles;
    // The pollen's sprites span most of the picture and are soft all over: drawn at a quarter of each
    // side, and added over the picture behind the tubes.
    ReducedLayer pollenLayer;

private:
    // Both tubes, tube A in the program the caller has made current.
    void DrawTubes();
    // Moves one tube along the coil with its pulse: its path, its program's pulse uniforms, its buffer.
    void UpdateTube(TubeMesh& tube, const Shader& shader, float& pulseHead, float pulse, float lag, int bin,
                    float dt);
};

} // namespace QuillonGL
