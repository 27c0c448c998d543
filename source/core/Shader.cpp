/*
 * Builds GL programs from a vertex and a fragment source file, either once at construction or
 * again in place for the shader registry. Both paths read the two files through ReadSources, which
 * passes each text through ShaderSourceForPlatform before compiling. The constructor compiles and
 * links, prints any failure through CheckCompileErrors, keeps the program whatever happened and
 * registers it with its two paths. Rebuild compiles through CompileStage and links a throwaway
 * trial program. Only when that trial links does it swap the new stages into the existing program
 * name and carry the program's uniform values across; its failures go into the caller's log
 * instead of standard output.
 */
#include "core/Shader.h"

#include "core/ProgramUniforms.h"
#include "core/ShaderRegistry.h"
#include "core/StartupReport.h"
#include "platform/GL.h"
#include "platform/ShaderDialect.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace QuillonGL
{

namespace
{

// Each line of a driver's log, preceded by the file it is about.
std::string NameLines(const std::string& file, const char* log)
{
    std::string named;
    std::istringstream lines(log);
    // Blank lines are dropped, so a log that ends in a newline gives no bare "file: " line; for
    // example, the log "0:3: error\n" about a.fs becomes "a.fs: 0:3: error\n".
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            named += file + ": " + line + "\n";
    return named;
}

// A compiled stage of `source`, or 0 with the driver's log added to `log` under the file's name.
GLuint CompileStage(GLenum stage, const std::string& source, const char* path, std::string& log)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;
    // The driver's log is cut to these 1024 bytes; the buffer is zero-filled, so an empty log
    // reads as an empty string.
    GLchar infoLog[1024] = {};
    glGetShaderInfoLog(shader, sizeof(infoLog), nullptr, infoLog);
    log += NameLines(path, infoLog);
    // The failed stage is deleted here, so a 0 return leaves nothing for the caller to free.
    glDeleteShader(shader);
    return 0;
}

} // namespace

bool Shader::ReadSources(const char* vertexPath, const char* fragmentPath, std::string& vertexCode,
                         std::string& fragmentCode)
{
    std::ifstream vertexFile;
    std::ifstream fragmentFile;
    // With these bits set, a failing open or read throws into the catch below instead of quietly
    // giving empty text.
    vertexFile.exceptions(std::ifstream::failbit | std::ifstream::badbit);
    fragmentFile.exceptions(std::ifstream::failbit | std::ifstream::badbit);
    try
    {
        // Both files are read before either text is taken, so one missing file leaves both stages empty.
        vertexFile.open(vertexPath);
        fragmentFile.open(fragmentPath);
        std::stringstream vertexStream;
        std::stringstream fragmentStream;
        vertexStream << vertexFile.rdbuf();
        fragmentStream << fragmentFile.rdbuf();
        vertexFile.close();
        fragmentFile.close();
        // The outputs are assigned only after both reads have succeeded, so on an exception the
        // caller's strings keep what they held (empty in both callers here).
        vertexCode = ShaderSourceForPlatform(vertexStream.str());
        fragmentCode = ShaderSourceForPlatform(fragmentStream.str());
    }
    catch (const std::exception&)
    {
        // Any std::exception raised in the block ends in false, not only a stream failure.
        return false;
    }
    return true;
}

Shader::Shader(const char* vertexPath, const char* fragmentPath)
{
    // Charges the whole build, file reads included, to the shaders kind until the constructor
    // returns.
    const LoadTimer timer(LoadKind::shaders);
    std::string vertexCode;
    std::string fragmentCode;
    // A read failure is only printed; compilation goes on with the empty sources, and their
    // compile errors are printed too.
    if (!ReadSources(vertexPath, fragmentPath, vertexCode, fragmentCode))
        std::cout << "ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ" << std::endl;

    const char* vertexSource = vertexCode.c_str();
    const char* fragmentSource = fragmentCode.c_str();

    const GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(vertex, 1, &vertexSource, nullptr);
    glCompileShader(vertex);
    CheckCompileErrors(vertex, "VERTEX");

    const GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(fragment, 1, &fragmentSource, nullptr);
    glCompileShader(fragment);
    CheckCompileErrors(fragment, "FRAGMENT");

    // ID receives a program name even when a stage failed, so the object always holds a program
    // for the registry.
    ID = glCreateProgram();
    glAttachShader(ID, vertex);
    glAttachShader(ID, fragment);
    glLinkProgram(ID);
    CheckCompileErrors(ID, "PROGRAM");

    // Deleting shaders that are still attached only flags them; GL frees them once they are
    // detached or the program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    ShaderRegistry::Instance().Add(ID, vertexPath, fragmentPath);
}

bool Shader::Rebuild(unsigned int program, const char* vertexPath, const char* fragmentPath, std::string& log)
{
    std::string vertexCode;
    std::string fragmentCode;
    if (!ReadSources(vertexPath, fragmentPath, vertexCode, fragmentCode))
    {
        log = std::string(vertexPath) + " or " + fragmentPath + ": cannot be read\n";
        return false;
    }
    // The log is cleared only once both files have been read; after that both stages append to it,
    // so vertex and fragment errors can appear together.
    log.clear();
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexCode, vertexPath, log);
    // Both stages are compiled even when the first fails, so one rebuild reports every stage's
    // errors.
    const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentCode, fragmentPath, log);
    bool linked = false;
    if (vertex != 0 && fragment != 0)
    {
        // Linked apart first: a failed link of the program itself would lose the executable it has.
        const GLuint trial = glCreateProgram();
        glAttachShader(trial, vertex);
        glAttachShader(trial, fragment);
        glLinkProgram(trial);
        GLint status = GL_FALSE;
        glGetProgramiv(trial, GL_LINK_STATUS, &status);
        if (!status)
        {
            GLchar infoLog[1024] = {};
            glGetProgramInfoLog(trial, sizeof(infoLog), nullptr, infoLog);
            log += NameLines(std::string(vertexPath) + " + " + fragmentPath, infoLog);
        }
        glDeleteProgram(trial);
        // The trial only tests the link and is deleted either way; `linked` carries its result
        // forward.
        linked = status != GL_FALSE;
    }
    if (linked)
    {
        // Uniform values are read before the relink, because a successful link resets every
        // uniform to its default.
        ProgramUniforms uniforms;
        uniforms.Read(program);
        GLuint attached[8] = {};
        GLsizei count = 0;
        // Detaching the old stages lets GL free them, since the constructor and earlier rebuilds
        // deleted them while they were attached.
        glGetAttachedShaders(program, 8, &count, attached);
        for (GLsizei i = 0; i < count; ++i)
            glDetachShader(program, attached[i]);
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // This link uses the same stage objects as the trial, so its status is taken from the
        // trial and not queried again.
        glLinkProgram(program);
        uniforms.Write(program);
    }
    // Stages now attached to `program` are only flagged for deletion here; after a failure,
    // unattached ones are freed at once.
    if (vertex != 0)
        glDeleteShader(vertex);
    if (fragment != 0)
        glDeleteShader(fragment);
    return linked;
}

void Shader::CheckCompileErrors(unsigned int object, const char* type)
{
    GLint success = 0;
    GLchar infoLog[1024] = {};
    const char* heading = nullptr;
    // `type` chooses the query: "PROGRAM" checks the link status, and any other string is treated
    // as the name of a shader stage.
    if (std::strcmp(type, "PROGRAM") == 0)
    {
        glGetProgramiv(object, GL_LINK_STATUS, &success);
        if (success)
            return;
        glGetProgramInfoLog(object, sizeof(infoLog), nullptr, infoLog);
        heading = "| ERROR::::PROGRAM-LINKING-ERROR of type: ";
    }
    else
    {
        glGetShaderiv(object, GL_COMPILE_STATUS, &success);
        if (success)
            return;
        glGetShaderInfoLog(object, sizeof(infoLog), nullptr, infoLog);
        heading = "| ERROR::::SHADER-COMPILATION-ERROR of type: ";
    }
    std::cout << heading << type << "|\n"
              << infoLog << "\n| -- --------------------------------------------------- -- |" << std::endl;
}

} // namespace QuillonGL
