/*
 * Saves and restores the plain uniform values of a linked GL program. Read walks the active
 * uniforms and splits each array into one Value per element. It queries each element through its
 * location as floats, ints, or unsigned bits kept in the int storage. Write matches each saved
 * Value by base name and GL type against the target program's active uniforms and sets it with the
 * glUniform call for that type. Write then makes the previously current program current again.
 * Doubles and uniforms without a location are never saved.
 */
#include "core/ProgramUniforms.h"

#include "platform/GL.h"

#include <cstring>

namespace QuillonGL
{

namespace
{

// Components of a uniform type and whether they are floats; 0 for types this does not keep (doubles).
int Components(GLenum type, bool& isFloat)
{
    // This starts true; only the integer branches clear it.
    isFloat = true;
    switch (type)
    {
    case GL_FLOAT:
        return 1;
    case GL_FLOAT_VEC2:
        return 2;
    case GL_FLOAT_VEC3:
        return 3;
    case GL_FLOAT_VEC4:
    // A mat2 holds four floats, the same count as a vec4.
    case GL_FLOAT_MAT2:
        return 4;
    case GL_FLOAT_MAT3:
        return 9;
    case GL_FLOAT_MAT4:
        return 16;
    case GL_INT_VEC2:
    case GL_UNSIGNED_INT_VEC2:
    case GL_BOOL_VEC2:
        isFloat = false;
        return 2;
    case GL_INT_VEC3:
    case GL_UNSIGNED_INT_VEC3:
    case GL_BOOL_VEC3:
        isFloat = false;
        return 3;
    case GL_INT_VEC4:
    case GL_UNSIGNED_INT_VEC4:
    case GL_BOOL_VEC4:
        isFloat = false;
        return 4;
    case GL_DOUBLE:
    case GL_DOUBLE_VEC2:
    case GL_DOUBLE_VEC3:
    case GL_DOUBLE_VEC4:
        // A count of zero makes Read skip the uniform, so doubles are never saved or written.
        return 0;
    default:
        // int, unsigned int, bool and every sampler and image type: one integer.
        isFloat = false;
        return 1;
    }
}

bool IsUnsigned(GLenum type)
{
    return type == GL_UNSIGNED_INT || type == GL_UNSIGNED_INT_VEC2 || type == GL_UNSIGNED_INT_VEC3 ||
           type == GL_UNSIGNED_INT_VEC4;
}

// Calls `visit` with the name, array size and type of each active uniform of a linked program.
template <class Visit> void ForEachActiveUniform(unsigned int program, Visit visit)
{
    GLint count = 0, longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // The extra byte keeps the buffer at least one char long when the program reports no uniforms;
    // the one buffer is reused for every name.
    std::vector<char> text(static_cast<size_t>(longest) + 1, '\0');
    for (GLint index = 0; index < count; ++index)
    {
        GLint size = 0;
        GLenum type = 0;
        // `size` is the array length (1 for a non-array), and `type` is the element type.
        glGetActiveUniform(program, static_cast<GLuint>(index), longest, nullptr, &size, &type, text.data());
        visit(std::string(text.data()), size, type);
    }
}

} // namespace

void ProgramUniforms::Read(unsigned int program)
{
    values.clear();
    GLint linked = GL_FALSE;
    // For an unlinked program `values` stays empty, so a later Write sets nothing.
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
        return;
    ForEachActiveUniform(
        program,
        [&](const std::string& name, GLint size, GLenum type)
        {
            bool isFloat = true;
            const int components = Components(type, isFloat);
            if (components == 0)
                return;
            // An array reads as "name[0]"; each element is read and set by its own name.
            const size_t bracket = name.find('[');
            // For example "lights[0]" with size 3 gives base "lights" and the names lights[0],
            // lights[1] and lights[2]; a non-array keeps its reported name.
            const std::string base = bracket == std::string::npos ? name : name.substr(0, bracket);
            for (GLint element = 0; element < size; ++element)
            {
                Value value;
                value.name = size > 1 ? base + "[" + std::to_string(element) + "]" : name;
                value.type = type;
                const GLint location = glGetUniformLocation(program, value.name.c_str());
                // Uniforms of blocks have no location and keep their values in their buffers.
                if (location < 0)
                    continue;
                if (isFloat)
                {
                    value.floats.resize(static_cast<size_t>(components));
                    // glGetUniformfv writes the whole value, so the vector is sized to the
                    // component count first: 16 floats for a mat4.
                    glGetUniformfv(program, location, value.floats.data());
                }
                else
                {
                    value.ints.resize(static_cast<size_t>(components));
                    if (IsUnsigned(type))
                        glGetUniformuiv(program, location, reinterpret_cast<GLuint*>(value.ints.data()));
                    else
                        glGetUniformiv(program, location, value.ints.data());
                }
                values.push_back(std::move(value));
            }
        });
}

void ProgramUniforms::Write(unsigned int program) const
{
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // When there is nothing to write or the target is not linked, the current program is left
    // untouched.
    if (!linked || values.empty())
        return;
    // The program's own uniform types, so a value is only given where it still fits.
    std::vector<std::pair<std::string, GLenum>> types;
    ForEachActiveUniform(program, [&](const std::string& name, GLint, GLenum type)
                         { types.emplace_back(name.substr(0, name.find('[')), type); });
    GLint current = 0;
    // glUniform calls act on the current program, so the old one is saved here and restored at the
    // end.
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(program);
    for (const Value& value : values)
    {
        const std::string base = value.name.substr(0, value.name.find('['));
        bool fits = false;
        for (const auto& [name, type] : types)
            fits = fits || (name == base && type == value.type);
        // The location is looked up in the target program, so an element past the end of a
        // shortened array gets -1 and is skipped.
        const GLint location = glGetUniformLocation(program, value.name.c_str());
        if (!fits || location < 0)
            continue;
        const float* f = value.floats.data();
        const int* i = value.ints.data();
        const GLuint* u = reinterpret_cast<const GLuint*>(value.ints.data());
        switch (value.type)
        {
        case GL_FLOAT:
            glUniform1fv(location, 1, f);
            break;
        case GL_FLOAT_VEC2:
            glUniform2fv(location, 1, f);
            break;
        case GL_FLOAT_VEC3:
            glUniform3fv(location, 1, f);
            break;
        case GL_FLOAT_VEC4:
            glUniform4fv(location, 1, f);
            break;
        case GL_FLOAT_MAT2:
            glUniformMatrix2fv(location, 1, GL_FALSE, f);
            break;
        case GL_FLOAT_MAT3:
            glUniformMatrix3fv(location, 1, GL_FALSE, f);
            break;
        case GL_FLOAT_MAT4:
            glUniformMatrix4fv(location, 1, GL_FALSE, f);
            break;
        case GL_INT_VEC2:
        // Boolean vectors were read as ints, so they are set with the int calls.
        case GL_BOOL_VEC2:
            glUniform2iv(location, 1, i);
            break;
        case GL_INT_VEC3:
        case GL_BOOL_VEC3:
            glUniform3iv(location, 1, i);
            break;
        case GL_INT_VEC4:
        case GL_BOOL_VEC4:
            glUniform4iv(location, 1, i);
            break;
        case GL_UNSIGNED_INT:
            glUniform1uiv(location, 1, u);
            break;
        case GL_UNSIGNED_INT_VEC2:
            glUniform2uiv(location, 1, u);
            break;
        case GL_UNSIGNED_INT_VEC3:
            glUniform3uiv(location, 1, u);
            break;
        case GL_UNSIGNED_INT_VEC4:
            glUniform4uiv(location, 1, u);
            break;
        // This covers int, bool and every sampler and image type: one integer, such as the texture
        // unit a sampler reads.
        default:
            glUniform1iv(location, 1, i);
            break;
        }
    }
    glUseProgram(static_cast<GLuint>(current));
}

} // namespace QuillonGL
