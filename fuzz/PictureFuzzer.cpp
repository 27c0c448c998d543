// Any bytes as a picture file, decoded as the texture loaders decode one before the upload: RGB for the
// model textures and cube faces, RGBA for the alpha textures.
#include "FuzzCheck.h"

#include "core/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <iostream>

// Keeps the reads of every pixel from being optimised away.
volatile unsigned pixelSink;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every refused input prints the loader's one-line diagnostic; millions of them would only slow
    // the run.
    std::cout.setstate(std::ios::badbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each input is decoded once, as RGB or RGBA by its length, so both requests are fuzzed at full speed.
    const int channels = size % 2 == 0 ? 3 : 4;
    const QuillonGL::ImageFile image(data, size, channels, "fuzz input");
    if (image.pixels != nullptr)
    {
        FuzzRequire(image.width > 0 && image.height > 0, "a decoded picture has a size");
        FuzzRequire(image.fileChannels >= 1 && image.fileChannels <= 4, "a picture has 1 to 4 channels");
        // The upload reads width x height x channels bytes; reading them all here lets the address
        // checker catch a buffer shorter than that.
        const size_t bytes = size_t(image.width) * size_t(image.height) * size_t(channels);
        unsigned sum = 0;
        for (size_t i = 0; i < bytes; ++i)
            sum += image.pixels[i];
        pixelSink = sum;
        // A picture without alpha asked for as RGBA is opaque everywhere.
        if (channels == 4 && (image.fileChannels == 1 || image.fileChannels == 3))
            for (size_t i = 3; i < bytes; i += 4)
                FuzzRequire(image.pixels[i] == 255, "a picture without alpha reads opaque");
    }
    return 0;
}
