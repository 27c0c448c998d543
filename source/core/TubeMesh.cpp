#include "core/TubeMesh.h"

#include "core/VertexArrays.h"

#include "platform/GL.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QuillonGL
{

void TubeMesh::GenerateDefaultPath(float phase)
{
    GeneratePath(
        [phase](float x)
        {
            const float s = std::sin(x + phase);
            return glm::vec3(3.0f * x + s, 2.0f * s, 5.0f * std::cos(x + phase));
        });
}

void TubeMesh::GeneratePath(const std::function<glm::vec3(float)>& pointOf)
{
    path.clear();
    // Stepped in single precision and compared in double, which makes it 252 points rather than 251.
    for (float x = -6.2831855f; static_cast<double>(x) < 6.283185307179586; x += 0.05f)
        path.push_back(pointOf(x));
}

namespace
{

// The ring's first direction: perpendicular to the path step and to z, or to y where the step runs along z.
// Not normalised, so the tube thins where the path turns towards z.
glm::vec3 RingNormal(const glm::vec3& axis)
{
    glm::vec3 normal = glm::cross(axis, glm::vec3(0.0f, 0.0f, 1.0f));
    if (glm::length(normal) == 0.0f)
        normal = glm::cross(axis, glm::vec3(0.0f, 1.0f, 0.0f));
    return normal;
}

} // namespace

void TubeMesh::Rebuild()
{
    vertices.clear();
    const int n = static_cast<int>(path.size());
    const int start = window == -1 ? 0 : std::max(0, n - window);
    if (start >= n - 2)
        return;

    for (int i = start; i <= n - 3; ++i)
    {
        const glm::vec3& p0 = path[size_t(i)];
        const glm::vec3& p1 = path[size_t(i) + 1];
        const glm::vec3& p2 = path[size_t(i) + 2];

        const glm::vec3 n0 = RingNormal(glm::normalize(p0 - p1));
        const glm::vec3 b0 = glm::cross(glm::normalize(p1 - p0), n0);
        const glm::vec3 n1 = RingNormal(glm::normalize(p1 - p2));
        const glm::vec3 b1 = glm::cross(glm::normalize(p2 - p1), n1);

        for (int k = 0; static_cast<float>(k) < sides; ++k)
        {
            // 3.14159 rather than pi: the seam of every ring sits where the scenes' textures expect it.
            const float theta = static_cast<float>(k) / (sides - 1.0f) * 2.0f * 3.14159f;
            const float c = std::cos(theta);
            const float s = std::sin(theta);
            glm::vec3 d0 = c * n0 + s * b0;
            glm::vec3 d1 = c * n1 + s * b1;
            if (normalizeNormals)
            {
                d0 = glm::normalize(d0);
                d1 = glm::normalize(d1);
            }
            vertices.push_back({p0 + radius * d0, d0, glm::vec2(theta, 1.0f)});
            vertices.push_back({p1 + radius * d1, d1, glm::vec2(0.0f, 0.0f)});
        }
    }
}

void TubeMesh::Build()
{
    bufferVertexCount = vertices.size();
    ReplaceVertexArray(vao, vbo, vertices.data(), vertices.size() * sizeof(TubeVertex), GL_DYNAMIC_DRAW);
    FloatAttribute(0, 3, sizeof(TubeVertex), 0);
    FloatAttribute(1, 3, sizeof(TubeVertex), 12);
    // Byte 20, not 24: the tube shaders were written against this layout and read the normal's z as u.
    FloatAttribute(2, 2, sizeof(TubeVertex), 20);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void TubeMesh::UpdateBuffer()
{
    // A path that grew past what Build sized the buffer for must not write beyond it.
    const size_t count = std::min(vertices.size(), bufferVertexCount);
    if (vbo == 0 || count == 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    void* target = glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY);
    if (target != nullptr)
    {
        std::memcpy(target, vertices.data(), count * sizeof(TubeVertex));
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void TubeMesh::Draw() const
{
    glBindVertexArray(vao);
    // Never past what the buffer holds, even when the vertex list has outgrown it.
    const size_t count = std::min(vertices.size(), bufferVertexCount);
    glDrawArrays(drawMode, 0, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

} // namespace QuillonGL
