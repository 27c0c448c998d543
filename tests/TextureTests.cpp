#include "core/ImageFile.h"
#include "core/SOILTexture.h"
#include "core/TextureLoaders.h"
#include "support/FileFixtures.h"
#include "support/GLFixture.h"
#include "support/OutputCapture.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace QuillonGL
{
namespace
{

using Testing::CaptureStdout;
using Testing::GLTest;
using Testing::ScratchDir;
using Testing::TextureLevelParameter;
using Testing::WriteJpg;
using Testing::WritePng;
using Bytes = std::vector<uint8_t>;

// Level 0 of a bound texture target (or cube face) as tightly packed bytes of `format`.
Bytes Texels(GLenum target, GLenum bindingTarget, GLuint texture, GLenum format)
{
    glBindTexture(bindingTarget, texture);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &height);
    const int channels = format == GL_RGBA ? 4 : 3;
    Bytes texels(size_t(width) * height * channels);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!texels.empty())
        glGetTexImage(target, 0, format, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(bindingTarget, 0);
    return texels;
}

Bytes Texels2D(GLuint texture, GLenum format)
{
    return Texels(GL_TEXTURE_2D, GL_TEXTURE_2D, texture, format);
}

GLint Parameter(GLenum target, GLuint texture, GLenum parameter)
{
    glBindTexture(target, texture);
    GLint value = -1;
    glGetTexParameteriv(target, parameter, &value);
    glBindTexture(target, 0);
    return value;
}

void ExpectNearBytes(const Bytes& actual, const Bytes& expected, int tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "byte " << i;
}

// Each loader bound to one (path, alpha) call, as the scenes and the model importer use them.
struct Loader
{
    const char* name;
    std::function<GLuint(const std::string& path)> load;
};

const Loader loaders[] = {
    {"SOILTexture RGB",
     [](const std::string& path)
     {
         SOILTexture texture;
         texture.Load(path.c_str(), false);
         return texture.id;
     }},
    {"SOILTexture RGBA",
     [](const std::string& path)
     {
         SOILTexture texture;
         texture.Load(path.c_str(), true);
         return texture.id;
     }},
    {"LoadTextureFile",
     [](const std::string& path)
     {
         const std::filesystem::path p(path);
         return LoadTextureFile(p.filename().c_str(), p.parent_path().string());
     }},
};

class TextureTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        dir = ScratchDir("textures");
    }
    std::string dir;
};

// What each loader makes of small pictures: RGB vs RGBA, alpha dropped or made opaque, grey spread to
// three channels, and a 3-pixel-wide RGB picture whose rows are not 4-byte aligned.
TEST_F(TextureTest, LoadersUploadTheDecodedTexels)
{
    const Bytes rgb3x3 = {255, 0,  0,  0,  255, 0, 0, 0, 255, 10, 20, 30, 40, 50,
                          60,  70, 80, 90, 1,   2, 3, 4, 5,   6,  7,  8,  9};
    const Bytes rgba2x1 = {200, 100, 50, 0, 20, 40, 60, 128};
    const Bytes grey2x2 = {0, 85, 170, 255};
    const std::string rgbPng = WritePng(dir + "/rgb3x3.png", 3, 3, 3, rgb3x3);
    const std::string rgbaPng = WritePng(dir + "/rgba2x1.png", 2, 1, 4, rgba2x1);
    const std::string greyPng = WritePng(dir + "/grey2x2.png", 2, 2, 1, grey2x2);
    // A flat colour survives the JPEG round trip within a step or two.
    const std::string jpg = WriteJpg(dir + "/flat.jpg", 8, 8, 3,
                                     []
                                     {
                                         Bytes b;
                                         for (int i = 0; i < 64; ++i)
                                             b.insert(b.end(), {200, 60, 30});
                                         return b;
                                     }());

    const struct
    {
        std::string path;
        int width, height;
        Bytes rgb, rgba; // what an RGB and an RGBA upload must hold
        int tolerance;
    } pictures[] = {
        {rgbPng,
         3,
         3,
         rgb3x3,
         {255, 0,   0,  255, 0,  255, 0, 255, 0, 0,   255, 255, 10, 20,  30, 255, 40, 50,
          60,  255, 70, 80,  90, 255, 1, 2,   3, 255, 4,   5,   6,  255, 7,  8,   9,  255},
         0},
        {rgbaPng, 2, 1, {200, 100, 50, 20, 40, 60}, rgba2x1, 0},
        {greyPng,
         2,
         2,
         {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255},
         {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255},
         0},
        {jpg, 8, 8, Bytes(), Bytes(), 3},
    };

    for (const auto& loader : loaders)
    {
        const bool alpha = std::string(loader.name) == "SOILTexture RGBA";
        for (const auto& picture : pictures)
        {
            SCOPED_TRACE(std::string(loader.name) + " " + picture.path);
            std::string out;
            GLuint id = 0;
            out = CaptureStdout([&] { id = loader.load(picture.path); });
            EXPECT_EQ(out, "");
            ASSERT_NE(id, 0u);
            EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_2D, id, GL_TEXTURE_2D, GL_TEXTURE_WIDTH),
                      picture.width);
            EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_2D, id, GL_TEXTURE_2D, GL_TEXTURE_HEIGHT),
                      picture.height);
            EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_2D, id, GL_TEXTURE_2D, GL_TEXTURE_INTERNAL_FORMAT),
                      alpha ? GL_RGBA : GL_RGB);
            Bytes expected = alpha ? picture.rgba : picture.rgb;
            if (expected.empty()) // the flat JPEG
                for (int i = 0; i < picture.width * picture.height; ++i)
                {
                    expected.insert(expected.end(), {200, 60, 30});
                    if (alpha)
                        expected.push_back(255);
                }
            ExpectNearBytes(Texels2D(id, alpha ? GL_RGBA : GL_RGB), expected, picture.tolerance);
        }
    }
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

TEST_F(TextureTest, ParametersMipmapsAndBindingsFollowEachLoader)
{
    const std::string png = WritePng(dir + "/4x4.png", 4, 4, 3, Bytes(48, 100));
    const struct
    {
        const Loader& loader;
        GLint minFilter;
    } cases[] = {{loaders[0], GL_LINEAR}, {loaders[1], GL_LINEAR}, {loaders[2], GL_LINEAR_MIPMAP_LINEAR}};
    GLuint busy = 0;
    glGenTextures(1, &busy);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.loader.name);
        glBindTexture(GL_TEXTURE_2D, busy); // the loaders leave 0 bound whatever was bound before
        const GLuint id = c.loader.load(png);
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0);
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, id, GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, id, GL_TEXTURE_WRAP_T), GL_REPEAT);
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, id, GL_TEXTURE_MIN_FILTER), c.minFilter);
        EXPECT_EQ(Parameter(GL_TEXTURE_2D, id, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        // Mip levels exist down to 1x1.
        glBindTexture(GL_TEXTURE_2D, id);
        GLint smallest = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &smallest);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(smallest, 1);
    }
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

// A missing or broken file never stops the show: the texture exists without an image and one line names it.
TEST_F(TextureTest, UnreadableFilesLeaveAnEmptyTextureAndNameTheFile)
{
    const std::string good = WritePng(dir + "/good.png", 4, 4, 3, Bytes(48, 7));
    const Bytes goodBytes = Testing::ReadFileBytes(good);
    const std::string truncated = dir + "/truncated.png";
    Testing::WriteFileBytes(truncated,
                            std::string(goodBytes.begin(), goodBytes.begin() + goodBytes.size() / 2));
    const std::string garbage = dir + "/garbage.jpg";
    std::ofstream(garbage, std::ios::binary) << "this is not a picture at all";
    const std::string empty = dir + "/empty.png";
    std::ofstream(empty, std::ios::binary).flush();
    const std::string missing = dir + "/missing.png";

    for (const auto& loader : loaders)
        for (const std::string& path : {truncated, garbage, empty, missing})
        {
            SCOPED_TRACE(std::string(loader.name) + " " + path);
            GLuint id = 0;
            const std::string out = CaptureStdout([&] { id = loader.load(path); });
            EXPECT_EQ(out, "ERROR::TEXTURE:: Failed to load " + path + "\n");
            EXPECT_NE(id, 0u);
            EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_2D, id, GL_TEXTURE_2D, GL_TEXTURE_WIDTH), 0);
            GLint bound = -1;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            EXPECT_EQ(bound, 0);
        }
    EXPECT_EQ(Testing::FirstGLError(), 0u);
}

// The show's pictures are PNG and JPEG; the other formats the decoding library reads are refused like a
// corrupt file, from a file or from memory, and so is a JPEG whose tables would overrun the library's.
// The 16-bit grey PNM cut short made the library read past the end of its own buffer.
TEST(ImageFileTest, OnlyPngAndJpegAreDecoded)
{
    const std::string dir = ScratchDir("image-file");
    const Bytes texels(12, 40);
    const Bytes png = Testing::ReadFileBytes(WritePng(dir + "/source.png", 2, 2, 3, texels));
    const Bytes jpeg = Testing::ReadFileBytes(WriteJpg(dir + "/source.jpg", 2, 2, 3, texels));
    const auto written = [&](int (*write)(stbi_write_func*, void*, int, int, int, const void*))
    {
        Bytes out;
        write(
            [](void* context, void* data, int size)
            {
                static_cast<Bytes*>(context)->insert(static_cast<Bytes*>(context)->end(),
                                                     static_cast<uint8_t*>(data),
                                                     static_cast<uint8_t*>(data) + size);
            },
            &out, 2, 2, 3, texels.data());
        return out;
    };
    const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    // The good JPEG with one more Huffman table, in a slot no scan uses, whose counts add up to 257 codes
    // (2 of 15 bits and 255 of 16): decoded as it was, the library wrote past that table.
    Bytes overfullTable = {0xff, 0xd8, 0xff, 0xc4, 0x01, 0x14, 0x03};
    for (int i = 0; i < 16; ++i)
        overfullTable.push_back(i == 14 ? 2 : i == 15 ? 255 : 0);
    overfullTable.resize(overfullTable.size() + 257, 0);
    overfullTable.insert(overfullTable.end(), jpeg.begin() + 2, jpeg.end());
    // The good JPEG with its first component's scan asking for AC table 2, which no segment defines: the
    // library decoded it from whatever its table memory held, on any heap.
    static const uint8_t sosMarker[] = {0xff, 0xda};
    Bytes undefinedTable = jpeg;
    const auto scan =
        std::search(undefinedTable.begin(), undefinedTable.end(), std::begin(sosMarker), std::end(sosMarker));
    ASSERT_LT(scan + 6, undefinedTable.end());
    scan[6] = 0x02;
    struct Case
    {
        const char* name;
        Bytes bytes;
        bool decodes;
        int side = 2;
        int red = 40; // of the first texel
    };
    const Case cases[] = {
        {"png", png, true},
        {"jpeg", jpeg, true},
        // A progressive file: each scan reads only the DC or the AC tables, defined just before it.
        {"jpeg-progressive", Testing::ReadFileBytes("tests/fixtures/progressive.jpg"), true, 16, 0},
        {"pnm-16bit-cut",
         {0x50, 0x35, 0x0a, 0x36, 0x20, 0x34, 0x0a, 0x37, 0x35, 0x35, 0x0a, 0x37,
          0x90, 0xb7, 0xb7, 0x90, 0x37, 0x41, 0xb7, 0xea, 0xea, 0xb7, 0x41, 0x40,
          0xb5, 0xe8, 0xe8, 0xb5, 0x40, 0x31, 0x8a, 0xb1, 0xb1, 0x8a, 0x31},
         false},
        {"jpeg-table-over-256-codes", overfullTable, false},
        {"jpeg-scan-names-undefined-table", undefinedTable, false},
        // Found by fuzzing, the same fault: a baseline file's third component asks for AC table 2, a
        // progressive file's DC scan for DC table 3. They reached the undefined tables only on a heap as
        // the fuzzer's earlier inputs had left it, and then read 16 MB away.
        {"jpeg-fuzz-undefined-ac-table", Testing::ReadFileBytes("tests/fixtures/picture-huffman-read.jpg"),
         false},
        {"jpeg-fuzz-progressive-undefined-dc-table",
         Testing::ReadFileBytes("tests/fixtures/picture-huffman-read-2.jpg"), false},
        {"pnm", text("P5\n2 2\n255\n\x01\x02\x03\x04"), false},
        {"bmp", written(stbi_write_bmp_to_func), false},
        {"tga", written(stbi_write_tga_to_func), false},
        {"hdr", text(std::string("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n\x80\x40\x20\x81")),
         false},
        {"png-signature-only", Bytes(png.begin(), png.begin() + 8), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases)
        for (const int channels : {3, 4})
        {
            SCOPED_TRACE(std::string(c.name) + " as " + std::to_string(channels) + " channels");
            const std::string path = dir + "/" + c.name;
            Testing::WriteFileBytes(path, std::string(c.bytes.begin(), c.bytes.end()));
            const std::string diagnostic = "ERROR::TEXTURE:: Failed to load " + path + "\n";
            for (const bool fromMemory : {false, true})
            {
                std::unique_ptr<ImageFile> image;
                const std::string out = CaptureStdout(
                    [&]
                    {
                        image = fromMemory ? std::make_unique<ImageFile>(c.bytes.data(), c.bytes.size(),
                                                                         channels, path.c_str())
                                           : std::make_unique<ImageFile>(path.c_str(), channels);
                    });
                if (!c.decodes)
                {
                    EXPECT_EQ(image->pixels, nullptr);
                    EXPECT_EQ(out, diagnostic);
                    continue;
                }
                ASSERT_NE(image->pixels, nullptr);
                EXPECT_EQ(out, "");
                EXPECT_EQ(image->width, c.side);
                EXPECT_EQ(image->height, c.side);
                EXPECT_NEAR(image->pixels[0], c.red, 2);
                if (channels == 4)
                {
                    EXPECT_EQ(image->pixels[3], 255);
                }
            }
        }
}

// The peak virtual size of this process so far, in KiB (0 where the kernel does not say).
long PeakVirtualKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmPeak:", 0) == 0)
            return std::stol(line.substr(7));
    return 0;
}

// A few bytes can declare a picture, or a PNG data chunk, of gigabytes, which the library allocated before
// finding the data missing. Sides past 8192 and chunks running past the end of the file are refused first.
TEST(ImageFileTest, OversizedPicturesAreRefusedBeforeAnythingIsAllocated)
{
    const std::string dir = ScratchDir("image-file-sizes");
    struct Case
    {
        int width, height;
        bool decodes;
    };
    for (const Case& c : {Case{8192, 1, true}, Case{8193, 1, false}, Case{1, 8193, false}})
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string path = WritePng(dir + "/" + std::to_string(c.width) + ".png", c.width, c.height, 1,
                                          Bytes(c.width * c.height, 9));
        std::unique_ptr<ImageFile> image;
        const std::string out = CaptureStdout([&] { image = std::make_unique<ImageFile>(path.c_str(), 3); });
        EXPECT_EQ(image->pixels != nullptr, c.decodes);
        EXPECT_EQ(out, c.decodes ? "" : "ERROR::TEXTURE:: Failed to load " + path + "\n");
    }

    // A 2x2 PNG whose data chunk declares 2 GiB.
    Bytes png = Testing::ReadFileBytes(WritePng(dir + "/small.png", 2, 2, 3, Bytes(12, 9)));
    const auto idat = std::search(png.begin(), png.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, png.end());
    const uint8_t huge[] = {0x7f, 0xff, 0xff, 0xf0};
    std::copy(std::begin(huge), std::end(huge), idat - 4);
    const long before = PeakVirtualKiB();
    std::unique_ptr<ImageFile> image;
    const std::string out =
        CaptureStdout([&] { image = std::make_unique<ImageFile>(png.data(), png.size(), 3, "long chunk"); });
    EXPECT_EQ(image->pixels, nullptr);
    EXPECT_EQ(out, "ERROR::TEXTURE:: Failed to load long chunk\n");
    EXPECT_LT(PeakVirtualKiB() - before, 1L << 20) << "KiB more at the peak";
}

TEST_F(TextureTest, LoadTextureFileAlwaysInsertsOneSlash)
{
    const std::string out = CaptureStdout([&] { LoadTextureFile("tex.jpg", dir + "/"); });
    EXPECT_EQ(out, "ERROR::TEXTURE:: Failed to load " + dir + "//tex.jpg\n");

    // The doubled slash still finds a file that is there.
    WritePng(dir + "/tex.png", 2, 2, 3, Bytes(12, 9));
    const GLuint id = LoadTextureFile("tex.png", dir + "/");
    EXPECT_EQ(Texels2D(id, GL_RGB), Bytes(12, 9));
}

const Bytes faceColours[6] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                              {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};

Bytes Flat(const Bytes& colour, int count)
{
    Bytes b;
    for (int i = 0; i < count; ++i)
        b.insert(b.end(), colour.begin(), colour.end());
    return b;
}

TEST_F(TextureTest, CubemapPutsEachFileOnItsFaceAndSkipsOnlyAMissingFace)
{
    std::vector<std::string> faces;
    for (int i = 0; i < 6; ++i)
        faces.push_back(
            WritePng(dir + "/face" + std::to_string(i) + ".png", 3, 3, 3, Flat(faceColours[i], 9)));

    GLuint busy = 0;
    glGenTextures(1, &busy);
    glBindTexture(GL_TEXTURE_CUBE_MAP, busy);
    const GLuint cube = LoadCubemap(faces);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
    EXPECT_EQ(bound, 0);
    for (GLenum i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Texels(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, GL_TEXTURE_CUBE_MAP, cube, GL_RGB),
                  Flat(faceColours[i], 9));
        EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_CUBE_MAP, cube, GL_TEXTURE_CUBE_MAP_POSITIVE_X + i,
                                        GL_TEXTURE_INTERNAL_FORMAT),
                  GL_RGB);
    }
    const GLenum parameters[][2] = {{GL_TEXTURE_MIN_FILTER, GL_LINEAR},
                                    {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                                    {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
                                    {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE},
                                    {GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE}};
    for (const auto& [parameter, value] : parameters)
        EXPECT_EQ(Parameter(GL_TEXTURE_CUBE_MAP, cube, parameter), GLint(value)) << parameter;

    // Face 4 (+Z) missing: one line for it, that face empty, the other five loaded.
    std::vector<std::string> withGap = faces;
    withGap[4] = dir + "/no-such-face.png";
    GLuint gappy = 0;
    const std::string out = CaptureStdout([&] { gappy = LoadCubemap(withGap); });
    EXPECT_EQ(out, "ERROR::TEXTURE:: Failed to load " + withGap[4] + "\n");
    for (GLenum i = 0; i < 6; ++i)
        EXPECT_EQ(TextureLevelParameter(GL_TEXTURE_CUBE_MAP, gappy, GL_TEXTURE_CUBE_MAP_POSITIVE_X + i,
                                        GL_TEXTURE_WIDTH),
                  i == 4 ? 0 : 3)
            << "face " << i;
    EXPECT_EQ(Testing::FirstGLError(), 0u);

    // A cube map has six faces: further entries are neither opened nor uploaded past the last face.
    std::vector<std::string> tooMany = faces;
    tooMany.push_back(faces[0]);
    tooMany.push_back(faces[1]);
    tooMany.push_back(dir + "/no-seventh-face.png");
    GLuint six = 0;
    EXPECT_EQ(CaptureStdout([&] { six = LoadCubemap(tooMany); }), "");
    EXPECT_EQ(Testing::FirstGLError(), 0u);
    for (GLenum i = 0; i < 6; ++i)
        EXPECT_EQ(Texels(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, GL_TEXTURE_CUBE_MAP, six, GL_RGB),
                  Flat(faceColours[i], 9))
            << "face " << i;
}

// The sky box reads data/blackSphereCube of the working directory in the order right, left, top, bottom,
// back, front, so back lands on +Z and front on -Z. Run from a scratch folder holding six flat faces.
TEST_F(TextureTest, SkyboxFacesComeFromTheirFilesInOrder)
{
    const char* names[] = {"right", "left", "top", "bottom", "back", "front"};
    std::filesystem::create_directories(dir + "/data/blackSphereCube");
    for (int i = 0; i < 6; ++i)
        WriteJpg(dir + "/data/blackSphereCube/" + names[i] + ".jpg", 8, 8, 3, Flat(faceColours[i], 64));

    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    GLuint cube = 0;
    const std::string out = CaptureStdout([&] { cube = LoadSkyboxCubemap(); });
    std::filesystem::current_path(home);
    EXPECT_EQ(out, "");
    for (GLenum i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(names[i]);
        ExpectNearBytes(Texels(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, GL_TEXTURE_CUBE_MAP, cube, GL_RGB),
                        Flat(faceColours[i], 64), 3);
    }

    // Without the folder every face is empty and each missing file is named once, in order.
    std::filesystem::remove_all(dir + "/data");
    std::filesystem::current_path(dir);
    const std::string missing = CaptureStdout([&] { cube = LoadSkyboxCubemap(); });
    std::filesystem::current_path(home);
    std::string expected;
    for (const char* name : names)
        expected += std::string("ERROR::TEXTURE:: Failed to load data/blackSphereCube/") + name + ".jpg\n";
    EXPECT_EQ(missing, expected);
}

} // namespace
} // namespace QuillonGL
