#pragma once

#include "core/Camera.h"
#include "core/Framebuffer.h"
#include "core/Model.h"
#include "core/SOILTexture.h"
#include "core/ScreenQuad.h"
#include "core/Shader.h"
#include "core/UnitQuad.h"
#include "fx/Bloom.h"
#include "fx/Vignette.h"
#include "scenes/Scene.h"

#include <glm/glm.hpp>

namespace QuillonGL
{

// The opening 44 seconds: a title of point sprites over a background picture, a circle tilting up when the
// bass comes in, mirrored spectrum bars, a rippling black sphere growing in the middle, a ring rising with
// the logo, and at the end the sphere starting to fall (its height is handed on to the Falling scene).
class IntroScene : public Scene
{
public:
    ~IntroScene() override;
    using Scene::Init;
    void Init(int width, int height, MusicStream* music, BeatClock* beat) override;
    void Update(float dt) override;
    void Render() override;
    void OnResize(int width, int height) override;

    // Bars i = -8..8 read spectrum bin 9 - |i| into barHeights[i + 8]; the middle seven are left alone so
    // the sphere has the centre to itself.
    void UpdateBarHeights();
    static bool IsBarDrawn(int i) { return i < -3 || i > 3; }
    // Model matrix of bar i of height h: the upper bar stands on y = 0.8, the mirrored one hangs from
    // y = -1.6, both 10 units behind the origin.
    static glm::mat4 BarModel(int i, float h, bool mirrored);

    float noisePhase = 0.0f;
    float noiseAmount = 0.0f;
    float titleTilt = 0.0f;
    bool musicStarted = false;
    float groupGrowth = -0.5f;
    float sphereScale = 0.0f;
    float flashAmount = 0.0f;
    float ringDepth = 20.0f;
    float ringRise = 0.0f;
    float logoGlow = 0.0f;
    float logoSpin = 0.0f;
    float circleGrowth = 0.0f;
    float circleAlpha = 2.0f;
    float barHeights[17] = {};
    bool showTitle = true;
    float barsAlpha = 0.0f;
    float fadeIn = 1.0f;
    Shader sphereShader;
    Shader ringShader;
    Shader textShader;
    Shader titleShader;
    Shader uiShader;
    Shader screenShader;
    Camera camera;
    glm::vec3 lightPosition = glm::vec3(0.0f);
    glm::vec3 flashTint = glm::vec3(0.0f);
    SOILTexture circleTexture;
    SOILTexture sphereMapTexture;
    SOILTexture titleTexture;
    SOILTexture barTexture;
    SOILTexture ringDiffuseTexture;
    SOILTexture ringNormalTexture;
    Framebuffer colorTarget;
    unsigned int skybox = 0;
    Model sphereModel;
    Model ringModel;
    Model logoModel;
    Model helloModel;
    Model titleModel;
    Bloom bloom;
    Vignette vignette;
    ScreenQuad screenQuad;
    UnitQuad unitQuad;
    // Height of the falling black sphere, handed from the Intro to the Falling scene every Intro frame.
    float sphereOffsetY = 0.0f;

private:
    // The scene's models, starting with the sphere in the program the caller has made current.
    void DrawObjects();
};

} // namespace QuillonGL
