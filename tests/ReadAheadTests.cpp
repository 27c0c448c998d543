// Reading files ahead on worker threads: the jobs themselves, and loads that make exactly what they make
// without it, bad files included.
#include "core/Model.h"
#include "core/ReadAhead.h"
#include "core/SOILTexture.h"
#include "core/TextureLoaders.h"
#include "platform/WorkerThreads.h"
#include "support/FileFixtures.h"
#include "support/GLFixture.h"
#include "support/OutputCapture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace QuillonGL
{
namespace
{

using Testing::CaptureStdout;
using Testing::GLTest;
using Testing::ScratchDir;
using Bytes = std::vector<uint8_t>;

TEST(WorkerThreadsTest, EveryJobRunsOnceAndWaitReturnsOnlyAfterIt)
{
    for (unsigned threads : {0u, 1u, 3u})
    {
        SCOPED_TRACE(std::to_string(threads) + " workers");
        constexpr int jobs = 40;
        std::vector<int> runs(jobs, 0);
        // The first job holds its worker until released, so waiting for it meets a job under way.
        std::atomic<bool> release = false;
        std::atomic<bool> firstDone = false;
        {
            WorkerThreads workers(threads);
            std::vector<size_t> tickets;
            tickets.push_back(workers.Add(
                [&]
                {
                    while (!release)
                    {
                    }
                    ++runs[0];
                    firstDone = true;
                }));
            for (int i = 1; i < jobs; ++i)
                tickets.push_back(workers.Add([&runs, i] { ++runs[i]; }));
            // Last first: a job still queued is run by the waiting thread itself.
            for (int i = jobs - 1; i > 0; --i)
            {
                workers.Wait(tickets[i]);
                EXPECT_EQ(runs[i], 1) << "job " << i;
            }
            release = true;
            workers.Wait(tickets[0]);
            EXPECT_TRUE(firstDone);
            workers.Wait(tickets[0]);
        }
        EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), jobs) << "each job exactly once";
    }
}

TEST(WorkerThreadsTest, JobsNotStartedAreDroppedWithTheWorkers)
{
    // Without workers nothing starts a job but a wait, so what is dropped is known exactly.
    int runs = 0;
    {
        WorkerThreads workers(0);
        workers.Add([&] { ++runs; });
        const size_t second = workers.Add([&] { runs += 10; });
        workers.Wait(second);
        EXPECT_EQ(runs, 10);
    }
    EXPECT_EQ(runs, 10) << "the job never waited for is dropped, not run at the end";
}

// Level `level` of a 2-D texture as tightly packed RGBA bytes.
Bytes Texels(GLenum target, GLuint texture, GLenum image, int level)
{
    glBindTexture(target, texture);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(image, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(image, level, GL_TEXTURE_HEIGHT, &height);
    Bytes texels(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!texels.empty())
        glGetTexImage(image, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(target, 0);
    return texels;
}

// Everything a run of loads made that a scene could draw with, and what it printed.
struct Loaded
{
    std::vector<Bytes> textures;
    std::vector<std::vector<float>> vertices;
    std::vector<std::vector<unsigned int>> indices;
    std::vector<std::string> printed;
};

class ReadAheadTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        dir = ScratchDir("read-ahead");
        std::vector<uint8_t> rgba, rgb;
        for (int i = 0; i < 5 * 3 * 4; ++i)
            rgba.push_back(static_cast<uint8_t>(i * 37 + 11));
        for (int i = 0; i < 7 * 5 * 3; ++i)
            rgb.push_back(static_cast<uint8_t>(i * 53 + 7));
        Testing::WritePng(dir + "/odd.png", 5, 3, 4, rgba);
        Testing::WriteJpg(dir + "/odd.jpg", 7, 5, 3, rgb, 90);
        // Cube faces are square.
        Testing::WritePng(dir + "/square.png", 3, 3, 4,
                          std::vector<uint8_t>(rgba.begin(), rgba.begin() + 36));
        Testing::WriteJpg(dir + "/square.jpg", 5, 5, 3, std::vector<uint8_t>(rgb.begin(), rgb.begin() + 75),
                          90);
        // Half a picture, and a model of bytes that mean nothing.
        const Bytes whole = Testing::ReadFileBytes(dir + "/odd.png");
        Testing::WriteFileBytes(dir + "/half.png",
                                std::string(whole.begin(), whole.begin() + whole.size() / 2));
        std::string junk;
        for (int i = 0; i < 256; ++i)
            junk += static_cast<char>((i * 37) ^ 0xA5);
        Testing::WriteFileBytes(dir + "/junk.obj", junk);
        // Two meshes, one naming the picture as its material's texture.
        std::ofstream(dir + "/two.mtl") << "newmtl skin\nmap_Kd odd.jpg\n";
        std::ofstream(dir + "/two.obj") << "mtllib two.mtl\no a\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\n"
                                           "vt 0 1\nusemtl skin\nf 1/1 2/2 3/3\no b\nv 2 2 2\nv 3 2 2\n"
                                           "v 3 3 2\nv 2 3 2\nf 4 5 6 7\n";
    }

    // The same loads a scene makes, in a fixed order: pictures as RGB and RGBA, one that fails, one loaded
    // twice, a cube map, and models good and bad. What they print is for the caller to capture.
    Loaded LoadAll()
    {
        Loaded loaded;
        std::vector<std::pair<GLenum, GLuint>> textures;
        std::vector<Model> models(3);
        for (const auto& [file, alpha] :
             {std::pair{"odd.png", true}, std::pair{"odd.jpg", false}, std::pair{"half.png", false},
              std::pair{"odd.jpg", false}, std::pair{"odd.png", false}})
        {
            SOILTexture texture;
            texture.Load((dir + "/" + file).c_str(), alpha);
            textures.emplace_back(GL_TEXTURE_2D, texture.id);
        }
        textures.emplace_back(GL_TEXTURE_CUBE_MAP,
                              LoadCubemap({dir + "/square.jpg", dir + "/square.png", dir + "/half.png",
                                           dir + "/square.jpg", dir + "/square.png", dir + "/square.jpg"}));
        models[0].Load(dir + "/two.obj");
        models[1].Load(dir + "/junk.obj");
        models[2].Load(dir + "/two.obj");
        for (const auto& [target, id] : textures)
        {
            if (target == GL_TEXTURE_2D)
                for (int level : {0, 1, 2})
                    loaded.textures.push_back(Texels(target, id, target, level));
            else
                for (int face = 0; face < 6; ++face)
                    loaded.textures.push_back(Texels(target, id, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0));
            glDeleteTextures(1, &id);
        }
        for (Model& model : models)
        {
            for (const Mesh& mesh : model.meshes)
            {
                const float* first = &mesh.vertices.data()->position.x;
                loaded.vertices.emplace_back(first,
                                             first + mesh.vertices.size() * sizeof(Vertex) / sizeof(float));
                loaded.indices.push_back(mesh.indices.Items());
            }
            for (const MeshTexture& texture : model.loadedTextures)
                loaded.textures.push_back(Texels(GL_TEXTURE_2D, texture.id, GL_TEXTURE_2D, 0));
        }
        return loaded;
    }

    std::string dir;
};

TEST_F(ReadAheadTest, LoadsMakeTheSameTexturesAndMeshesAsWithoutIt_AndBadFilesStillSaySo)
{
    Loaded alone;
    alone.printed = Testing::Lines(CaptureStdout([&] { alone = LoadAll(); }));
    ASSERT_EQ(alone.vertices.size(), 4u) << "two meshes from each good load, none from the bad one";
    EXPECT_EQ(std::count(alone.printed.begin(), alone.printed.end(),
                         "ERROR::TEXTURE:: Failed to load " + dir + "/half.png"),
              2)
        << "once as a picture, once as a cube face";

    struct Case
    {
        const char* name;
        unsigned threads;
        // Files not named are read by their loads, as without the read-ahead.
        bool nameEveryFile;
    };
    for (const Case& c : {Case{"two workers, every file named", 2, true},
                          Case{"two workers, some named", 2, false}, Case{"no workers", 0, true}})
    {
        SCOPED_TRACE(c.name);
        Loaded ahead;
        int readByLoads = -1, unclaimed = -1;
        // The jobs start as soon as files are named, so the capture starts first.
        const std::string said = CaptureStdout(
            [&]
            {
                ReadAhead files(c.threads);
                files.ModelFile(dir + "/junk.obj");
                files.ModelFile(dir + "/two.obj");
                files.Picture(dir + "/half.png", 3);
                files.Picture(dir + "/odd.png", 4);
                files.Picture(dir + "/square.jpg", 3);
                files.Picture(dir + "/square.png", 3);
                if (c.nameEveryFile)
                {
                    files.Picture(dir + "/odd.jpg", 3);
                    files.Picture(dir + "/odd.png", 3);
                }
                // Named, never loaded.
                files.Picture(dir + "/odd.jpg", 4);
                ahead = LoadAll();
                readByLoads = files.ReadByLoads();
                unclaimed = files.Unclaimed();
            });
        ahead.printed = Testing::Lines(said);
        EXPECT_EQ(readByLoads, c.nameEveryFile ? 0 : 2);
        EXPECT_EQ(unclaimed, 1);

        ASSERT_EQ(ahead.textures.size(), alone.textures.size());
        for (size_t i = 0; i < alone.textures.size(); ++i)
            EXPECT_EQ(ahead.textures[i], alone.textures[i]) << "texture image " << i;
        EXPECT_EQ(ahead.vertices, alone.vertices);
        EXPECT_EQ(ahead.indices, alone.indices);

        // The pictures' lines come where they came; the bad model is named once, by the job that read it
        // (where the loads print it, the two outputs are the same).
        std::vector<std::string> picturesSaid, aheadPicturesSaid, modelsSaid;
        for (const std::string& line : alone.printed)
            if (line.rfind("ERROR::TEXTURE::", 0) == 0)
                picturesSaid.push_back(line);
        for (const std::string& line : ahead.printed)
            (line.rfind("ERROR::TEXTURE::", 0) == 0 ? aheadPicturesSaid : modelsSaid).push_back(line);
        EXPECT_EQ(aheadPicturesSaid, picturesSaid);
        ASSERT_EQ(modelsSaid.size(), 1u);
        EXPECT_EQ(std::count(alone.printed.begin(), alone.printed.end(), modelsSaid[0]), 1);
    }
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

} // namespace
} // namespace QuillonGL
