#pragma once

#include <string>

namespace QuillonGL::Testing
{

// Runs `command` through the shell and returns the exit code it ended with, or -1 when it did not exit
// normally (killed by a signal, or the shell could not run).
int RunCommand(const std::string& command);

// `text` in single quotes for the shell, so paths with spaces or quotes stay one word.
std::string ShellQuote(const std::string& text);

} // namespace QuillonGL::Testing
