// The show with one damaged data file: it names the file, draws the rest and goes on. Run in a scratch
// copy of data/ made of links to the real files, with the one file under test replaced.
#include "demo/CapturedFrame.h"
#include "demo/DemoOne.h"
#include "demo/ShowRenderer.h"
#include "support/FileFixtures.h"
#include "support/OutputCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace QuillonGL
{
namespace
{

namespace fs = std::filesystem;

enum class Damage
{
    missing,
    truncated,
    garbage
};

struct BadFile
{
    const char* path; // under data/
    Damage damage;
    // What the diagnostic must contain: the file's name, or the loader's own heading where its
    // report's format is fixed and names no file.
    const char* diagnostic;
};

// The case as a test name: its path and damage in letters, digits and underscores.
std::string Name(const BadFile& bad)
{
    const char* damage[] = {"missing", "truncated", "garbage"};
    std::string name = std::string(bad.path) + "_" + damage[static_cast<int>(bad.damage)];
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// data/ mirrored under `dir`: real folders, a link for every file.
void LinkData(const std::string& dir)
{
    const fs::path from = fs::absolute("data");
    fs::create_directories(fs::path(dir) / "data");
    for (const auto& entry : fs::recursive_directory_iterator(from))
    {
        const fs::path to = fs::path(dir) / "data" / fs::relative(entry.path(), from);
        if (entry.is_directory())
            fs::create_directories(to);
        else
            fs::create_symlink(entry.path(), to);
    }
}

void Spoil(const std::string& path, const BadFile& bad)
{
    const std::vector<uint8_t> real = Testing::ReadFileBytes(path);
    fs::remove(path);
    if (bad.damage == Damage::missing)
        return;
    std::string bytes(real.begin(), real.end());
    if (bad.damage == Damage::truncated)
        bytes.resize(bytes.size() / 2);
    else
        // The same length of bytes that mean nothing, the same every run.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    Testing::WriteFileBytes(path, bytes);
}

class BadFileTest : public testing::TestWithParam<BadFile>
{
};

TEST_P(BadFileTest, TheShowNamesTheFileAndDrawsTheRest)
{
    const BadFile bad = GetParam();
    const std::string dir = Testing::ScratchDir("bad-file-" + Name(bad));
    LinkData(dir);
    const std::string path = dir + "/data/" + bad.path;
    Spoil(path, bad);

    constexpr double fps = 4.0;
    ShowRenderer show(fps);
    std::string error;
    bool opened = false;
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    std::string said;
    said += Testing::CaptureStderr(
        [&] { said += Testing::CaptureStdout([&] { opened = show.Open(64, 36, error); }); });
    fs::current_path(previous);
    ASSERT_TRUE(opened) << error;
    EXPECT_NE(said.find(bad.diagnostic), std::string::npos)
        << "the diagnostic names the file; the show said:\n"
        << said;

    // The middle of each scene's window.
    int lit = 0;
    double start = 0.0;
    for (int scene = 0; scene < 7; ++scene)
    {
        const double end = static_cast<double>(show.demo->sceneEndTimes[scene]);
        show.AdvanceTo(static_cast<long long>(std::floor((start + end) / 2.0 * fps)));
        start = end;
        CapturedFrame frame;
        show.Render(frame);
        lit += *std::max_element(frame.rgb.begin(), frame.rgb.end()) > 60 ? 1 : 0;
    }
    EXPECT_GE(lit, 6) << "scenes with a picture";
    show.AdvanceTo(static_cast<long long>(206.0 * fps) + 1);
    EXPECT_TRUE(show.demo->quitRequested) << "the show still ends by itself";
}

const BadFile badFiles[] = {
    {"Shaders/Climb/ring.fs", Damage::garbage, "ERROR::::SHADER-COMPILATION-ERROR of type: FRAGMENT"},
    {"Shaders/StrangerTubes/testPo.fs", Damage::missing, "ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ"},
    {"ringDiffuse.jpg", Damage::truncated, "ringDiffuse.jpg"},
    {"ballerina.obj", Damage::missing, "ERROR::ASSIMP::"},
    {"ring.obj", Damage::garbage, "ring.obj holds no meshes"},
    {"music.wav", Damage::truncated, "data/music.wav is missing or not a readable WAV file"},
    {"blackSphereCube/top.jpg", Damage::missing, "top.jpg"},
};

INSTANTIATE_TEST_SUITE_P(OneFile, BadFileTest, testing::ValuesIn(badFiles),
                         [](const testing::TestParamInfo<BadFile>& info) { return Name(info.param); });

} // namespace
} // namespace QuillonGL
