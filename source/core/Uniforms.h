#pragma once

#include <glm/glm.hpp>

namespace QuillonGL
{

// Sets a uniform of the program in use, looking its location up by name at every set; a name it lacks is
// ignored.
void SetUniform(unsigned int program, const char* name, int value);
void SetUniform(unsigned int program, const char* name, float value);
void SetUniform(unsigned int program, const char* name, const glm::vec2& value);
void SetUniform(unsigned int program, const char* name, const glm::vec3& value);
void SetUniform(unsigned int program, const char* name, const glm::vec4& value);
void SetUniform(unsigned int program, const char* name, const glm::mat4& value);

} // namespace QuillonGL
