#pragma once

#include "core/Camera.h"
#include "core/Model.h"
#include "core/Shader.h"

#include <glm/glm.hpp>

namespace QuillonGL
{

// Draws a title as a cloud of point sprites: `plane`'s vertices as points through `shader` (its "view",
// "projection", "time", "model" and "alpha" set here), `picture` on unit 0, blended over what is there.
// The shader sizes the points against a picture `pictureHeight` lines high, so GL_PROGRAM_POINT_SIZE is
// switched on and left on; blending stays on.
void DrawTitleCloud(const Shader& shader, Model& plane, const Camera& camera, float time,
                    const glm::mat4& model, float alpha, unsigned int picture, bool useTextures,
                    int pictureHeight);

} // namespace QuillonGL
