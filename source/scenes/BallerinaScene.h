#pragma once

#include "core/Camera.h"
#include "core/CubeFramebuffer.h"
#include "core/Framebuffer.h"
#include "core/Model.h"
#include "core/SOILTexture.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "core/UnitQuad.h"
#include "fx/DepthOfField.h"
#include "fx/GaussianBlur.h"
#include "scenes/Scene.h"

#include <glm/glm.hpp>

namespace QuillonGL
{

// A glass dancer grows out of nothing, turns and rises beside a cherry dancer in front of a backdrop that
// takes colour, while the picture comes out of white and the credits fade in and out; at the end the
// camera lifts and looks up. The glass is the glass figure drawn four times (depth, back faces, front
// faces, colour lit by a cube map of its surroundings) and combined in the last full-screen pass.
class BallerinaScene : public Scene
{
public:
    ~BallerinaScene() override;
    using Scene::Init;
    void Init(int width, int height, MusicStream* music, BeatClock* beat) override;
    void Update(float dt) override;
    void Render() override;
    void OnResize(int width, int height) override;

    // Face size of the reflection cube.
    static constexpr int reflectionSize = 2048;
    // The view from the origin into cube face `face` (0..5 = +x, -x, +y, -y, +z, -z), oriented the way a
    // cube map is sampled, and the square 90-degree projection that goes with it: together the six faces
    // tile every direction exactly once.
    static glm::mat4 ReflectionFaceView(int face);
    static glm::mat4 ReflectionProjection(float nearPlane, float farPlane);

    // Model matrices at the scene's current animation values.
    glm::mat4 GlassModel() const;
    glm::mat4 CherryModel() const;
    // The cherry dancer as the reflection cube sees her: below the glass one, full size, turning faster.
    glm::mat4 ReflectedCherryModel() const;
    static glm::mat4 BackdropModel();
    static glm::mat4 CreditsModel();

    // The first step of Render: the cherry dancer and the backdrop into the six faces of the reflection
    // cube. Leaves the cube's framebuffer bound with its viewport.
    void RenderReflections();

    Shader depthShader;
    Shader glassShader;
    Shader glassColorShader;
    Shader glassPostProcessShader;
    Shader ringShader;
    Shader cherryShader;
    Shader clothShader;
    Shader uiShader;
    Model ballerina;
    Model ballerinaClothes;
    Model ring;
    Model cherryBallerina;
    Framebuffer depthTarget;
    Framebuffer backFaceTarget;
    Framebuffer frontFaceTarget;
    Framebuffer colorTarget;
    ScreenQuad screenQuad;
    Camera camera;
    Camera overlayCamera;
    CubeFramebuffer reflectionTarget;
    GaussianBlur blur;
    DepthOfField depthOfField;
    SOILTexture backdropTexture;
    SOILTexture cherryTexture;
    SOILTexture creditsTexture;
    UnitQuad unitQuad;
    glm::vec3 lightPosition = glm::vec3(0.0f);
    float grow = 0.0f;
    float fadeToWhite = 0.0f;
    float pwr = 600.0f;
    float rise = 0.0f;
    bool lookUp = false;
    float creditsAlpha = 0.0f;
    float colorify = 0.0f;

private:
    // The glass figure in `shader` (already current); unless `figuresOnly`, then the cherry dancer and the
    // backdrop with their own programs.
    void DrawFigures(const Shader& shader, bool figuresOnly);
    // The glass figure's back faces (culling `culledFaces` = GL_FRONT) or front faces (GL_BACK) into
    // `target`, for the thickness and slope the composite reads.
    void RenderFaces(const Framebuffer& target, unsigned int culledFaces);
    // A picture on the unit quad through `uiShader`, seen by `overlayCamera`: the backdrop and the credits.
    void DrawPicture(unsigned int texture, const glm::mat4& model, float alpha);
};

} // namespace QuillonGL
