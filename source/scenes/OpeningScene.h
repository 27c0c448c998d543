#pragma once

#include "core/Camera.h"
#include "core/Framebuffer.h"
#include "core/Model.h"
#include "core/SOILTexture.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "core/TubeMesh.h"
#include "core/UnitQuad.h"
#include "fx/Bloom.h"
#include "fx/Vignette.h"
#include "particles/OpeningParticles.h"
#include "scenes/Scene.h"

#include <glm/glm.hpp>

#include <vector>

namespace QuillonGL
{

// The impact: a dark sphere falls onto a floor and breaks into a shell and five fragments, the floor
// lights up from the impact outward with shock waves on the beat, pale particles rise, and from 10 s a
// tube grows out of the impact with a flattened sphere riding its head while the camera first circles,
// cutting on the beat, and then follows the head.
class OpeningScene : public Scene
{
public:
    ~OpeningScene() override;
    using Scene::Init;
    void Init(int width, int height, MusicStream* music, BeatClock* beat) override;
    void Update(float dt) override;
    void Render() override;
    void OnResize(int width, int height) override;

    // The tube's centre line at path parameter x with radius factor r; it rises along +Y with x.
    static glm::vec3 TubePoint(float x, float r);
    // Turns the head's flat side across the path: the rotation that carries -Z along prev -> head.
    // A step with no direction, or one straight up (where the look-at has no sideways axis), keeps
    // the head unturned instead of handing NaNs to the GPU.
    static glm::mat4 HeadRotation(glm::vec3 prev, glm::vec3 head);
    // The matrices DrawGeometry places its objects with.
    glm::mat4 FloorMatrix() const;
    glm::mat4 SphereMatrix() const;
    glm::mat4 ShardMatrix(int k) const;
    glm::mat4 HeadMatrix() const;
    glm::mat4 TubeMatrix() const;
    glm::mat4 RingMatrix(int i) const;

    float shardScale = 1.4f;
    float glow = 0.0f;
    float ringWrapHeight = 312.0f;
    float ringFallSpeed = 0.0f;
    float fadeAmount = 1.0f;
    float threshold = 1.0f;
    float tubeHeadParam = -6.2831855f;
    float tubeProgress = 0.0f;
    bool landed = false;
    int beatCount = -4;
    bool impactDone = false;
    float impactFlash = 0.0f;
    float shockwave = -0.02f;
    float shardSpread = 1.0f;
    Shader sphereShader;
    Shader screenShader;
    Shader tubeShader;
    Shader textShader;
    Shader floorShader;
    // Loaded with the scene's files but never drawn with.
    Shader uiShader;
    Shader ringShader;
    Shader testShader;
    Shader particleShader;
    Camera camera;
    glm::vec3 tubeHead = glm::vec3(0.0f);
    glm::vec3 tubeHeadPrev = glm::vec3(0.0f);
    glm::vec3 lightPosition = glm::vec3(-10.0f, 0.0f, 1.0f);
    glm::vec3 sphereFlashBase = glm::vec3(0.0f);
    glm::vec3 floorFlashColor = glm::vec3(0.0f);
    std::vector<glm::vec3> rings;
    SOILTexture backgroundTexture;
    SOILTexture floorTexture;
    SOILTexture ringDiffuseTexture;
    SOILTexture ringNormalTexture;
    SOILTexture spillTexture;
    SOILTexture textTexture;
    SOILTexture greetsTexture;
    SOILTexture pollenTexture;
    unsigned int skybox = 0;
    Framebuffer sceneTarget;
    OpeningParticles particles;
    Model sphereModel;
    Model shellModel;
    Model ringModel;
    Model ringGlowModel;
    Model tunnelModel;
    Model planeModel;
    Model shardModels[5];
    std::vector<glm::vec3> shards;
    Bloom bloom;
    Vignette vignette;
    ScreenQuad screenQuad;
    UnitQuad floorQuad;
    TubeMesh tube;
    float sphereDrop = 40.0f;

private:
    // Floor, sphere (or shell and fragments), the tube's head, the tube and the rings: the sphere (or
    // shell and fragments) with `program`, each of the others with its own program.
    void DrawGeometry(const Shader& program);
    void SetCamera(unsigned int program) const;
    void SetLighting(unsigned int program) const;
};

} // namespace QuillonGL
