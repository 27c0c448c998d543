#pragma once

#include "core/Camera.h"
#include "core/Framebuffer.h"
#include "core/Frustum.h"
#include "core/Model.h"
#include "core/PerlinNoise.h"
#include "core/SOILTexture.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "core/TubeMesh.h"
#include "core/UnitQuad.h"
#include "fx/DepthOfField.h"
#include "fx/GaussianBlur.h"
#include "fx/Vignette.h"
#include "scenes/Scene.h"

#include <glm/glm.hpp>

#include <vector>

namespace QuillonGL
{

// The climb: a glowing tube grows upward without end along a noisy path while the camera chases its head
// from below, blossom branches sprout at the head (on a shrinking timer, then on every beat), rings rush
// down past the camera and a glow and a flare hang far above. Fades in from black and out to pale
// blue-white, into the Ballerina scene coming out of white.
class TheClimbScene : public Scene
{
public:
    TheClimbScene();
    ~TheClimbScene() override;
    using Scene::Init;
    void Init(int width, int height, MusicStream* music, BeatClock* beat) override;
    void Update(float dt) override;
    void Render() override;
    void OnResize(int width, int height) override;

    // The tube's path point at height h: the sideways wobble samples the noise along a slow spiral.
    glm::vec3 headPosition(float h) const;
    // Model matrices shared by the depth and the colour pass.
    static glm::mat4 BranchModel(const glm::vec3& branch, float scale);
    static glm::mat4 RingModel(const glm::vec3& ring);
    // Branches far below the camera are out of sight and skipped.
    bool IsBranchVisible(const glm::vec3& branch) const;
    // The camera's clip volume as last updated; what lies wholly outside it is not drawn at all.
    Frustum ViewFrustum() const;
    // Whether branch i and a ring are drawn in a frame seen through `frustum`.
    bool IsBranchDrawn(size_t i, const Frustum& frustum) const;
    bool IsRingDrawn(const glm::vec3& ring, const Frustum& frustum) const;

    // Off, every branch above the camera and every ring is drawn: the same picture, more slowly.
    bool skipOutOfView = true;
    float climbHeight = -6.2831855f;
    float ringWrapHeight = 3510.0f;
    float ringFallSpeed = 10.0f;
    float beatsSeen = 0.0f;
    float spawnFactor = 3.5f;
    Shader tubeShader;
    Shader ringShader;
    Shader cherryShader;
    Shader textShader;
    Shader flareShader;
    Shader uiShader;
    Shader screenShader;
    Shader depthShader;
    Shader climbScreenShader;
    Camera camera = Camera(glm::vec3(0.0f, 10.0f, 0.0f));
    glm::vec3 lightPosition = glm::vec3(-10.0f, 0.0f, 1.0f);
    std::vector<glm::vec3> rings;
    std::vector<glm::vec3> branches;
    std::vector<float> branchScales;
    glm::vec4 fadeColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    SOILTexture circleTexture;
    SOILTexture backdropTexture;
    SOILTexture ringDiffuseTexture;
    SOILTexture ringNormalTexture;
    SOILTexture cherryTexture;
    SOILTexture flareTexture;
    SOILTexture glowTexture;
    SOILTexture dirtTexture;
    PerlinNoise noise;
    Framebuffer depthTarget;
    Framebuffer sceneTarget;
    unsigned int skybox = 0;
    Model sphereModel;
    Model innerCogModel;
    Model outerCogModel;
    Model tunnelModel;
    Model ringModel;
    Model branchModel;
    GaussianBlur blur;
    DepthOfField dof;
    // No bloom: the finish is depth of field then vignette.
    Vignette vignette;
    ScreenQuad screenQuad;
    UnitQuad spriteQuad;
    TubeMesh tube;
    float fadeAmount = 1.0f;
    float spawnTimer = 10.0f;

private:
    // The tube, then the visible branches and the rings: in `program` alone for the depth pre-pass,
    // in their own programs for the lit picture.
    void DrawGeometry(const Shader& program, bool depthMode);
    // Makes `program` current with the camera, and the light when `lit`: what every model of a pass shares.
    void UseModelProgram(const Shader& program, bool lit);
    // Forty rings 90 units apart, the lowest just above the start.
    void PlaceRings();
};

} // namespace QuillonGL
