#pragma once

#include <glm/glm.hpp>

namespace QuillonGL
{

// Projection and view, with an eye and a look-at point that glide towards their goals at a constant speed.
class Camera
{
public:
    Camera();
    explicit Camera(glm::vec3 p);

    // Jumps the eye (and its goal) to p and rebuilds the view.
    void SetPosition(glm::vec3 p);
    // One glide step of dt seconds for the eye and the look-at point, then the view is rebuilt.
    void Update(float dt);

    glm::mat4 projection;
    glm::mat4 view;
    glm::vec3 up;
    glm::vec3 targetPosition;
    glm::vec3 position;
    glm::vec3 lookAt;
    glm::vec3 targetLookAt;
    float lookSpeed;
    float moveSpeed;
};

// A camera that stays where it is put, for pictures fixed to the screen: both goals are where it starts, so
// no frame step, however long, glides the look-at point onto the eye (which would leave no view direction).
Camera FixedCamera(glm::vec3 eye, glm::vec3 lookAt);

} // namespace QuillonGL
