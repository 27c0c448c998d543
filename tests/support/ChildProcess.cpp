/*
 * Runs a shell command through std::system and decodes its wait status, and wraps text in single
 * quotes as one shell word.
 */
#include "support/ChildProcess.h"

#include <cstdlib>
#include <sys/wait.h>

namespace QuillonGL::Testing
{

int RunCommand(const std::string& command)
{
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace QuillonGL::Testing
