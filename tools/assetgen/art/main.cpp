// Writes every picture, model and the cube map of the show into the folder given as the only argument.
#include "art/CubeMap.h"
#include "art/Models.h"
#include "art/Pictures.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace QuillonGL::AssetGen;

int main(int argc, char** argv)
{
    // Any argument count other than one prints usage and exits with 2, which keeps it apart from
    // exit code 1 for failed writes.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: assetgen-art DATA_DIR\n");
        return 2;
    }
    const std::string dataDir = argv[1];
    std::error_code error;
    // The error_code overload reports failure without throwing. If the folder cannot be made, the
    // writes below fail and are listed by name.
    std::filesystem::create_directories(dataDir, error);
    auto start = std::chrono::steady_clock::now();

    // Pictures, the cube map and models are generated in order. Each runs even after an earlier
    // failure, and every failed name is gathered into one list.
    std::vector<std::string> failed = Pictures::Generate(dataDir);
    if (!CubeMap::Generate(dataDir + "/blackSphereCube"))
        failed.push_back("blackSphereCube");
    std::vector<std::string> models = Models::Generate(dataDir);
    failed.insert(failed.end(), models.begin(), models.end());

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& name : failed)
        std::fprintf(stderr, "assetgen-art: could not write %s into %s\n", name.c_str(), dataDir.c_str());
    std::printf("assetgen-art: wrote the art into %s in %.1f s\n", dataDir.c_str(), seconds);
    // The summary line is printed even when some files failed; only the exit code tells them
    // apart.
    return failed.empty() ? 0 : 1;
}
