/*
 * Uploads one mesh's vertex and index lists into a vertex array with its own vertex and element
 * buffers, then draws it by index. Upload runs once, from the three-list constructor, and needs a
 * current GL context. Draw can optionally bind the mesh's material textures to consecutive units
 * first, naming each sampler uniform by its type and a per-type count. Draw only rebinds the
 * vertex array, relying on the element buffer binding that Upload left recorded in it.
 */
#include "core/Mesh.h"

#include "core/Shader.h"
#include "core/Uniforms.h"

#include "platform/GL.h"

#include <cstddef>
#include <string>
#include <utility>

namespace QuillonGL
{

Mesh::Mesh(SharedList<Vertex> vertices, SharedList<unsigned int> indices, std::vector<MeshTexture> textures)
    : vertices(std::move(vertices)), indices(std::move(indices)), textures(std::move(textures))
{
    // The default constructor skips this, so a default Mesh keeps vao, vbo and ebo at 0.
    Upload();
}

void Mesh::Upload()
{
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);

    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The data goes up once as static; the lists stay in the members, and Draw takes its index
    // count from `indices.size()`.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned int)),
                 indices.data(), GL_STATIC_DRAW);

    glEnableVertexAttribArray(0);
    // Attribute locations 0 to 3 are position, normal, texCoords and tangent, each strided by a
    // whole Vertex at its offsetof offset, so the shader's layout locations must use these
    // numbers.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, texCoords)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, tangent)));
    // The element buffer binding stays recorded in the vertex array.
    glBindVertexArray(0);
}

void Mesh::Draw(const Shader& shader, bool useTextures)
{
    if (useTextures)
    {
        // Each type counts from 1: textures of types diffuse, diffuse, normal become
        // texture_diffuse1, texture_diffuse2 and texture_normal1 on units 0, 1 and 2.
        unsigned int diffuseNumber = 1;
        unsigned int specularNumber = 1;
        unsigned int normalNumber = 1;
        unsigned int otherNumber = 1;
        for (size_t i = 0; i < textures.size(); ++i)
        {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
            const std::string& type = textures[i].type;
            unsigned int number = 0;
            // Any type outside the three named ones shares the fourth counter, so two such
            // textures of different types get numbers 1 and 2.
            if (type == "texture_diffuse")
                number = diffuseNumber++;
            else if (type == "texture_specular")
                number = specularNumber++;
            else if (type == "texture_normal")
                number = normalNumber++;
            else
                number = otherNumber++;
            const std::string name = type + std::to_string(number);
            SetUniform(shader.ID, name.c_str(), static_cast<GLint>(i));
            glBindTexture(GL_TEXTURE_2D, textures[i].id);
        }
    }

    glBindVertexArray(vao);
    // The same index list is drawn as points when drawAsPoints is set; Model::Draw copies its own
    // flag here before each call.
    glDrawElements(drawAsPoints ? GL_POINTS : GL_TRIANGLES, static_cast<GLsizei>(indices.size()),
                   GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);

    if (useTextures)
    {
        // The active unit is deliberately left at the last texture's unit; callers pick theirs before
        // binding.
        for (size_t i = 0; i < textures.size(); ++i)
        {
            // Leaves units 0 to n-1 with no 2-D texture bound once the draw is done.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
            glBindTexture(GL_TEXTURE_2D, 0);
        }
    }
}

} // namespace QuillonGL
