/*
 * Holds the base Init overloads, which record the music and beat objects, and the perspective
 * projection every scene shares. UpdateProjection reads this scene's width, height and range, so a
 * scene sets those before calling it.
 */
#include "scenes/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace QuillonGL
{

void Scene::Init(int, int, MusicStream* music, BeatClock* beat)
{
    this->music = music;
    this->beat = beat;
}

// This overload leaves `beat` at whatever it held before.
void Scene::Init(int, int, MusicStream* music)
{
    this->music = music;
}

bool Scene::Perspective(int width, int height, float nearPlane, float farPlane, glm::mat4& projection,
                        float fieldOfView)
{
    if (width <= 0 || height <= 0)
        return false;
    projection = glm::perspective(fieldOfView, static_cast<float>(width) / static_cast<float>(height),
                                  nearPlane, farPlane);
    return true;
}

bool Scene::UpdateProjection(glm::mat4& projection, float fieldOfView) const
{
    return Perspective(width, height, nearPlane, farPlane, projection, fieldOfView);
}

} // namespace QuillonGL
