#pragma once

#include "core/SharedReads.h"

#include <cstddef>
#include <memory>
#include <string>

namespace QuillonGL
{

// The decoded 8-bit pixels of one picture file, freed with the last object holding them. A file that cannot
// be opened or decoded leaves `pixels` null and prints one line naming it, so a broken asset is visible in
// the log.
class ImageFile
{
public:
    ImageFile(const char* path, int channels);
    // A whole picture file already in memory; `name` is what a failure names.
    ImageFile(const unsigned char* bytes, size_t size, int channels, const char* name);
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    // Uploads level 0 of `target` (bound by the caller) with tightly packed rows, so RGB pictures of any
    // width are read exactly to their end; the unpack alignment is restored afterwards.
    void Upload(unsigned int target, int internalFormat, unsigned int format) const;

    // Shared with other loads of the same file while a PictureCache lives: read only.
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int fileChannels = 0;

    // The pixels with their size, as the decoder gave them; shared, never changed once made.
    struct Decoded;

private:
    void Take(std::shared_ptr<const Decoded> decoded, const char* name);

    std::shared_ptr<const Decoded> decoded;
};

// While one of these lives, every ImageFile read from the same path with the same channel count shares one
// decoding of the file: the scenes load several pictures (and the sky box's faces) again and again. Each
// load still prints its own line for a file that fails, at the place it would without the cache. One at a
// time, made, used and destroyed on the main thread.
class PictureCache
{
public:
    PictureCache();
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Decodes `path` as `channels` in a job given to `runElsewhere`; its first load waits for that.
    void DecodeAhead(const std::string& path, int channels, const RunElsewhere& runElsewhere);
    // Files a load had to decode itself, not having been decoded ahead.
    int DecodedHere() const;
    // Files decoded ahead that no load has asked for yet.
    int Unclaimed() const;
};

} // namespace QuillonGL
