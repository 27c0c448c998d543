#pragma once

#include "core/Camera.h"
#include "core/Framebuffer.h"
#include "core/Model.h"
#include "core/SOILTexture.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "core/UnitQuad.h"
#include "fx/DepthOfField.h"
#include "fx/GaussianBlur.h"
#include "particles/PollenParticles.h"
#include "scenes/Scene.h"

#include <glm/glm.hpp>

#include <vector>

namespace QuillonGL
{

// The last 24 seconds: a cluster of cogs carrying flowers turns in front of a soft backdrop while it drifts
// away to the right, the camera rises until it looks straight at it, pollen drifts through, and the two
// logos come up in the lower right; the picture fades to black under the logos, which go last.
class TheEndScene : public Scene
{
public:
    // One cog of the cluster: up to two fixed turns that place it on the cluster (degrees about an axis;
    // an angle of 0 is no turn), the direction it spins in (+1 or -1), its size and whether it carries a
    // flower.
    struct Gear
    {
        float firstAngle;
        glm::vec3 firstAxis;
        float secondAngle;
        glm::vec3 secondAxis;
        float spin;
        float size;
        bool flower;
    };
    static constexpr int gearCount = 22;
    static const Gear gears[gearCount];

    // The camera starts below its goal, looking down and ahead; the overlay looks straight ahead for good.
    TheEndScene() { camera.lookAt = glm::vec3(0.0f, -24.0f, 0.0f); }
    ~TheEndScene() override;
    using Scene::Init;
    void Init(int width, int height, MusicStream* music, BeatClock* beat) override;
    void Update(float dt) override;
    void Render() override;
    void OnResize(int width, int height) override;

    // Where the whole cluster at `cluster` sits: ten times the cog's size, turned so the cogs spread towards
    // the viewer.
    static glm::mat4 ClusterMatrix(glm::vec3 cluster);
    // Model matrix of gear `index` (0-based row of `gears`) of the cluster at `cluster` at scene time
    // `time`: the cogs turn at 2 degrees a second, neighbours the other way.
    static glm::mat4 GearMatrix(glm::vec3 cluster, int index, float time);

    float pollenTime = 0.0f;
    float logo2Alpha = 0.0f;
    float logoAlpha = 0.0f;
    Shader gearShader;
    Shader flowerShader;
    Shader textShader;
    Shader uiShader;
    Shader screenShader;
    Shader depthShader;
    Camera camera{glm::vec3(0.0f, -10.0f, 10.0f)};
    Camera overlayCamera = FixedCamera(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    glm::vec3 lightPosition = glm::vec3(-5.0f, 5.0f, 5.0f);
    std::vector<glm::vec3> clusters{glm::vec3(10.0f, -1.0f, -80.0f)};
    glm::vec4 fadeColor = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    SOILTexture logo2Texture;
    SOILTexture logoTexture;
    SOILTexture circleTexture;
    SOILTexture backdropTexture;
    SOILTexture gearsTexture;
    SOILTexture ringDiffuseTexture;
    SOILTexture ringNormalTexture;
    SOILTexture cherryTexture;
    SOILTexture pollenTexture;
    Framebuffer depthTarget;
    Framebuffer sceneTarget;
    PollenParticles pollen;
    unsigned int skybox = 0;
    Model sphereModel;
    Model cInModel;
    Model cOutModel;
    Model tunnelModel;
    Model ringModel;
    Model branchModel;
    Model gearsModel;
    Model flowersModel;
    Model cogModel;
    Model flowerModel;
    GaussianBlur blur;
    DepthOfField dof;
    // No bloom or vignette: the depth of field's picture goes straight to the screen.
    ScreenQuad screenQuad;
    UnitQuad spriteQuad;
    float fadeAmount = 0.0f;

private:
    void DrawFlower(const Shader& program, bool textured, const glm::mat4& model);
    // Every cluster's cogs and flowers, then the pollen: into the depth picture with `program` when
    // `depthMode` is set, otherwise lit and textured (the gear program then is always gearShader).
    void DrawGears(const Shader& program, bool depthMode);
    // One of the logos on the overlay camera's picture plane, after the faded picture.
    void DrawLogo(unsigned int texture, float depth, float alpha);
};

} // namespace QuillonGL
