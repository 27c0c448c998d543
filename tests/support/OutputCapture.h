#pragma once

#include <functional>
#include <string>
#include <vector>

namespace QuillonGL::Testing
{

// Runs `call` with the process's standard output (fd 1) or standard error (fd 2) redirected, and returns
// exactly what was written, C stdio and iostreams included.
std::string CaptureStdout(const std::function<void()>& call);
std::string CaptureStderr(const std::function<void()>& call);

// `text` split at its line ends, without them.
std::vector<std::string> Lines(const std::string& text);

// An empty scratch folder under the build tree, of this process alone (test programs run in parallel).
std::string ScratchDir(const std::string& name);

} // namespace QuillonGL::Testing
