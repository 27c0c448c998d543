#pragma once

#include <string>

namespace QuillonGL
{

// The show's shaders are written once, for OpenGL 4.3 core ("#version 430 core" on their first line).
// This is that text as the build's GL compiler takes it: unchanged on the desktop, AsGLSLES300's rewrite
// in the browser.
std::string ShaderSourceForPlatform(const std::string& source);

// The same shader as GLSL ES 3.00: its version line becomes "#version 300 es", followed by default
// precisions (high, for every type ES requires one for or gives a low default), and a line directive so the
// compiler's messages name the lines of the file. A source without a version line gets them in front.
// Precision statements of the shader's own come later and so take precedence.
std::string AsGLSLES300(const std::string& source);

} // namespace QuillonGL
