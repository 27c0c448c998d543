#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace QuillonGL
{

class MusicStream;
class BeatClock;
class TargetPool;

// The base of the show's scenes. DemoOne creates every scene, writes `samples`, calls Init once with the
// context current, then each frame updates and draws only the scene whose time window is open.
class Scene
{
public:
    virtual ~Scene() {}
    // The base keeps the two records only; a concrete scene also stores its size and projection range.
    virtual void Init(int width, int height, MusicStream* music, BeatClock* beat);
    virtual void Init(int width, int height, MusicStream* music);
    // A hook nothing calls and no scene overrides; kept so the hooks after it keep their places.
    virtual void OnMessage(uint32_t first, uint32_t second) { (void)first, (void)second; }
    virtual void Update(float dt) { (void)dt; }
    virtual void Render() {}
    virtual void OnResize(int width, int height) { (void)width, (void)height; }

    // The projection every scene (and the loading picture) uses: 45.0 passed to glm as radians,
    // aspect width / height. A size with no area (a minimised window reports 0x0) would give an
    // aspect glm rejects, so `projection` keeps its previous value and false is returned. One scene
    // starts with another field-of-view argument (also taken as radians).
    static bool Perspective(int width, int height, float nearPlane, float farPlane, glm::mat4& projection,
                            float fieldOfView = 45.0f);
    // The same with this scene's size and range.
    bool UpdateProjection(glm::mat4& projection, float fieldOfView = 45.0f) const;

    int width = 0;
    int height = 0;
    int samples = 0;
    // Where Init takes its full-screen targets from, set like `samples` before Init; with none the scene
    // makes targets of its own.
    TargetPool* targets = nullptr;
    // Where the show keeps the one sky box every scene shares (see SharedSkyboxCubemap), set like
    // `targets`; with none a scene loads its own.
    unsigned int* sharedSkybox = nullptr;
    float time = 0.0f;
    float deltaTime = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    MusicStream* music = nullptr;
    BeatClock* beat = nullptr;
};

} // namespace QuillonGL
