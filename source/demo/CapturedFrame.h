#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QuillonGL
{

// One rendered picture: 8-bit RGB, tightly packed, top row first (the order of picture files and of
// the video encoder's raw input).
class CapturedFrame
{
public:
    void Resize(int width, int height);
    // Reads width x height pixels of the default framebuffer's back buffer (where the frame was just
    // drawn, before the swap), top row first.
    void ReadBackBuffer(int width, int height);
    // Turns GL's bottom-row-first read-back into top row first.
    void FlipRows();
    // Writes a PNG whole or not at all (under a temporary name, then renamed); false with `error` naming
    // the file and the reason when it cannot be written.
    bool WritePng(const std::string& path, std::string& error) const;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

private:
    // What GL hands back, four channels a pixel; kept from frame to frame so a sequence allocates it once.
    std::vector<uint8_t> rgba;
};

} // namespace QuillonGL
