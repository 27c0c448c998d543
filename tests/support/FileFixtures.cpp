/*
 * Builds and reads the files that tests feed to loaders: WAV bytes assembled by hand in
 * little-endian order, whole files read or written raw, and PNG and JPG pictures through
 * stb_image. Each picture writer reports a failed write as a non-fatal gtest expectation and
 * returns the path, so a call can sit inside another call's arguments.
 */
#include "support/FileFixtures.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>
#include <iterator>

namespace QuillonGL::Testing
{

std::string WavBytes(uint16_t formatTag, uint16_t bits, uint16_t channels, uint32_t rate,
                     const std::string& data)
{
    std::string out;
    // Appends the low `bytes` bytes of `value`, least significant first, as RIFF stores its
    // numbers.
    auto put = [&out](uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    out += "RIFF";
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt header (8) and body
    // (16), the data header (8) and the data; 100 data bytes give 136.
    put(static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size()), 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(formatTag, 2);
    put(channels, 2);
    put(rate, 4);
    // Byte rate, then block align: 16-bit stereo at 44100 gives 176400 bytes a second and 4 bytes
    // a frame.
    put(rate * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    out += "data";
    put(static_cast<uint32_t>(data.size()), 4);
    return out + data;
}

std::string Pcm16(const std::vector<int16_t>& samples)
{
    std::string out;
    out.reserve(samples.size() * 2);
    for (int16_t sample : samples)
    {
        // The cast keeps the two's-complement bits, so -2 (0xfffe) goes out as fe then ff.
        const uint16_t bits = static_cast<uint16_t>(sample);
        out.push_back(static_cast<char>(bits & 0xff));
        out.push_back(static_cast<char>(bits >> 8));
    }
    return out;
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Copies the stream to its end; a file that cannot be opened yields an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string WritePng(const std::string& path, int width, int height, int channels,
                     const std::vector<uint8_t>& pixels)
{
    // The row stride is width * channels, so rows are taken as packed with no padding.
    EXPECT_NE(stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels), 0)
        << path;
    return path;
}

std::string WriteJpg(const std::string& path, int width, int height, int channels,
                     const std::vector<uint8_t>& pixels, int quality)
{
    EXPECT_NE(stbi_write_jpg(path.c_str(), width, height, channels, pixels.data(), quality), 0) << path;
    return path;
}

CapturedFrame ReadPng(const std::string& path)
{
    CapturedFrame picture;
    int width = 0, height = 0, channels = 0;
    // The last argument asks stb for 3 channels whatever the file holds, so rgb always gets width
    // * height * 3 bytes.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (pixels != nullptr)
    {
        picture.width = width;
        picture.height = height;
        picture.rgb.assign(pixels, pixels + size_t(width) * size_t(height) * 3);
        stbi_image_free(pixels);
    }
    return picture;
}

} // namespace QuillonGL::Testing
