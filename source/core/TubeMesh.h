#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace QuillonGL
{

struct TubeVertex
{
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

static_assert(sizeof(TubeVertex) == 32, "the tube's vertex layout is shared with the shaders");

// A ring of vertices swept along `path`, kept in one dynamic vertex buffer that is rebuilt as the path
// changes. The owner draws: bind `vao`, glDrawArrays(drawMode, 0, vertices.size()), bind 0.
class TubeMesh
{
public:
    // Replaces `path` with a flattened coil of 252 points winding twice around the x axis.
    void GenerateDefaultPath(float phase);
    // Replaces `path` with pointOf(x) for the default path's 252 parameters, x from -2pi in steps of 0.05.
    void GeneratePath(const std::function<glm::vec3(float)>& pointOf);
    // Replaces `vertices` from the newest `window` path points (all when -1): 2 x sides per path step.
    void Rebuild();
    // Creates `vao` and `vbo` sized to the current `vertices`; building again replaces the old pair.
    void Build();
    // Copies `vertices` into `vbo`, never more than the count it was built with.
    void UpdateBuffer();
    // Draws the current vertices with `drawMode` and whatever program is current.
    void Draw() const;

    std::vector<glm::vec3> path;
    unsigned int vao = 0;
    unsigned int vbo = 0;
    unsigned int drawMode = 0;
    std::vector<TubeVertex> vertices;
    float radius = 2.2f;
    float sides = 4.0f;
    bool normalizeNormals = false;
    int window = -1;
    // Vertex capacity of `vbo`, fixed by Build.
    size_t bufferVertexCount = 0;
};

} // namespace QuillonGL
