/*
 * Builds the whole WAV image in memory and then writes it to disk in one call. The image is a
 * 44-byte RIFF header followed by interleaved left/right 16-bit samples. A failed open, a short
 * write or a failed close is reported on standard error and returns false.
 */
#include "WavWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace QuillonGL::Music
{
namespace
{

// WAV fields are little-endian whatever the machine is.
void Put16(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void Put32(std::vector<unsigned char>& out, uint32_t v)
{
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

void PutTag(std::vector<unsigned char>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

bool WriteWav16(const char* path, const Stereo& track)
{
    const uint32_t channels = 2, bits = 16, rate = static_cast<uint32_t>(sampleRate);
    // Two channels of two bytes each make four bytes a frame, so one second at 44,100 frames is
    // 176,400 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(track.Frames() * channels * (bits / 8));
    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // The RIFF size counts everything after this field: the remaining 36 header bytes plus the
    // sample data.
    Put32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    // A plain PCM fmt chunk is 16 bytes long.
    Put32(bytes, 16);
    Put16(bytes, 1); // integer PCM
    Put16(bytes, channels);
    Put32(bytes, rate);
    // The byte rate is frames a second times bytes a frame, e.g. 44,100 × 4 = 176,400.
    Put32(bytes, rate * channels * bits / 8);
    Put16(bytes, channels * bits / 8);
    Put16(bytes, bits);
    PutTag(bytes, "data");
    Put32(bytes, dataBytes);
    for (size_t n = 0; n < track.Frames(); ++n)
        for (float v : {track.l[n], track.r[n]})
        {
            // Scaling by 32767 maps ±1.0 to ±32767, so -32768 is reached only just below -1.0;
            // anything further out is clamped.
            const float scaled = std::fmin(std::fmax(v * 32767.0f, -32768.0f), 32767.0f);
            // Rounding to int16 and masking keeps the two's complement bits, so -1 is stored as
            // 0xffff.
            Put16(bytes, static_cast<uint32_t>(static_cast<int16_t>(std::lround(scaled))) & 0xffff);
        }

    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
    {
        std::fprintf(stderr, "assetgen-music: cannot write %s: %s\n", path, std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may first fail to reach the file when it is closed, so the close result
    // counts as much as the write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed)
    {
        std::fprintf(stderr, "assetgen-music: writing %s failed\n", path);
        return false;
    }
    return true;
}

} // namespace QuillonGL::Music
