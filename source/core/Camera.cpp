#include "core/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace QuillonGL
{

namespace
{

// Moves `value` one step of `distance` towards `goal`. The step is not clamped: scenes rely on the small
// overshoot and return, and the glide stops once within sqrt(0.1) of the goal.
void Glide(glm::vec3& value, const glm::vec3& goal, float dt, float speed)
{
    const glm::vec3 d = goal - value;
    const float squared = glm::dot(d, d);
    if (squared > 0.1)
    {
        const float inverseLength = static_cast<float>(1.0 / std::sqrt(static_cast<double>(squared)));
        value += d * inverseLength * dt * speed;
    }
}

} // namespace

Camera::Camera()
    : projection(1.0f), view(1.0f), up(0.0f), targetPosition(0.0f), position(0.0f), lookAt(0.0f),
      targetLookAt(0.0f), lookSpeed(1.0f), moveSpeed(1.0f)
{
}

Camera::Camera(glm::vec3 p)
    : projection(1.0f), view(1.0f), up(0.0f, 1.0f, 0.0f), targetPosition(p), position(p), lookAt(0.0f),
      targetLookAt(0.0f), lookSpeed(1.0f), moveSpeed(1.0f)
{
}

void Camera::SetPosition(glm::vec3 p)
{
    targetPosition = p;
    position = p;
    view = glm::lookAt(position, lookAt, up);
}

void Camera::Update(float dt)
{
    Glide(position, targetPosition, dt, moveSpeed);
    Glide(lookAt, targetLookAt, dt, lookSpeed);
    view = glm::lookAt(position, lookAt, up);
}

Camera FixedCamera(glm::vec3 eye, glm::vec3 lookAt)
{
    Camera camera(eye);
    camera.lookAt = camera.targetLookAt = lookAt;
    camera.view = glm::lookAt(eye, lookAt, camera.up);
    return camera;
}

} // namespace QuillonGL
