#include "support/OutputCapture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace QuillonGL::Testing
{

static std::string Capture(int fd, const std::function<void()>& call)
{
    std::fflush(nullptr);
    std::cout.flush();
    std::cerr.flush();
    FILE* sink = std::tmpfile();
    const int saved = dup(fd);
    dup2(fileno(sink), fd);
    call();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    dup2(saved, fd);
    close(saved);

    std::string text;
    std::rewind(sink);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), sink)) > 0)
        text.append(buffer, n);
    std::fclose(sink);
    return text;
}

std::string CaptureStdout(const std::function<void()>& call)
{
    return Capture(1, call);
}

std::string CaptureStderr(const std::function<void()>& call)
{
    return Capture(2, call);
}

namespace
{

// The scratch folders this process made; removed when it ends with every test passed, kept to look at
// after a failure.
struct ScratchFolders
{
    ~ScratchFolders()
    {
        if (!::testing::UnitTest::GetInstance()->Passed())
            return;
        std::error_code error;
        for (const std::filesystem::path& dir : made)
            std::filesystem::remove_all(dir, error);
    }
    std::vector<std::filesystem::path> made;
};

} // namespace

std::string ScratchDir(const std::string& name)
{
    namespace fs = std::filesystem;
    static ScratchFolders folders;
    // Test programs run in parallel, one test per process: the process id keeps their folders apart.
    const fs::path dir =
        fs::path(EMBERFALL_BINARY_DIR) / "test-scratch" / (name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    folders.made.push_back(dir);
    return dir.string();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace QuillonGL::Testing
