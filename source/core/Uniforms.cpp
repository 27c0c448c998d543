/*
 * Each overload looks up the uniform's location with glGetUniformLocation and then calls the
 * glUniform function that matches the value's type. `program` is used only for that lookup; the
 * value goes to whichever program is current, so the caller must call glUseProgram first. An
 * unknown name gives location -1, which GL ignores without error.
 */
#include "core/Uniforms.h"

#include "platform/GL.h"
#include <glm/gtc/type_ptr.hpp>

namespace QuillonGL
{

void SetUniform(unsigned int program, const char* name, int value)
{
    glUniform1i(glGetUniformLocation(program, name), value);
}

void SetUniform(unsigned int program, const char* name, float value)
{
    glUniform1f(glGetUniformLocation(program, name), value);
}

void SetUniform(unsigned int program, const char* name, const glm::vec2& value)
{
    // value_ptr hands GL the vector's components as a contiguous float array, and the count of 1
    // sets a single vector.
    glUniform2fv(glGetUniformLocation(program, name), 1, glm::value_ptr(value));
}

void SetUniform(unsigned int program, const char* name, const glm::vec3& value)
{
    glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(value));
}

void SetUniform(unsigned int program, const char* name, const glm::vec4& value)
{
    glUniform4fv(glGetUniformLocation(program, name), 1, glm::value_ptr(value));
}

void SetUniform(unsigned int program, const char* name, const glm::mat4& value)
{
    // GL_FALSE means no transpose, because glm already stores matrices column-major, which is the
    // layout GL expects.
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace QuillonGL
