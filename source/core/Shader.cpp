#include "core/Shader.h"

#include "core/StartupReport.h"
#include <epoxy/gl.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace QuillonGL
{

Shader::Shader(const char* vertexPath, const char* fragmentPath)
{
    const LoadTimer timer(LoadKind::shaders);
    std::string vertexCode;
    std::string fragmentCode;
    std::ifstream vertexFile;
    std::ifstream fragmentFile;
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
        vertexCode = vertexStream.str();
        fragmentCode = fragmentStream.str();
    }
    catch (const std::exception&)
    {
        std::cout << "ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ" << std::endl;
    }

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

    ID = glCreateProgram();
    glAttachShader(ID, vertex);
    glAttachShader(ID, fragment);
    glLinkProgram(ID);
    CheckCompileErrors(ID, "PROGRAM");

    glDeleteShader(vertex);
    glDeleteShader(fragment);
}

void Shader::CheckCompileErrors(unsigned int object, const char* type)
{
    GLint success = 0;
    GLchar infoLog[1024] = {};
    const char* heading = nullptr;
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
