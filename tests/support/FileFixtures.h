#pragma once

#include "demo/CapturedFrame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuillonGL::Testing
{

// The bytes of a WAV file with one 16-byte format chunk and one data chunk holding `data` as given.
std::string WavBytes(uint16_t formatTag, uint16_t bits, uint16_t channels, uint32_t rate,
                     const std::string& data);

// 16-bit samples as the little-endian bytes of a WAV data chunk.
std::string Pcm16(const std::vector<int16_t>& samples);

// Writes `bytes` to `path` exactly (binary).
void WriteFileBytes(const std::string& path, const std::string& bytes);

// The whole file, or nothing when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// Pictures written by the test, rows top first; a failed write fails the test. Both return `path`.
std::string WritePng(const std::string& path, int width, int height, int channels,
                     const std::vector<uint8_t>& pixels);
std::string WriteJpg(const std::string& path, int width, int height, int channels,
                     const std::vector<uint8_t>& pixels, int quality = 100);

// A PNG read back as RGB rows, top first; an empty frame when it cannot be read.
CapturedFrame ReadPng(const std::string& path);

} // namespace QuillonGL::Testing
