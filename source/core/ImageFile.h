#pragma once

#include <cstddef>

namespace QuillonGL
{

// The decoded 8-bit pixels of one picture file, freed with the object. A file that cannot be opened or
// decoded leaves `pixels` null and prints one line naming it, so a broken asset is visible in the log.
class ImageFile
{
public:
    ImageFile(const char* path, int channels);
    // A whole picture file already in memory; `name` is what a failure names.
    ImageFile(const unsigned char* bytes, size_t size, int channels, const char* name);
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    // Uploads level 0 of `target` (bound by the caller) with tightly packed rows, so RGB pictures of any
    // width are read exactly to their end; the unpack alignment is restored afterwards.
    void Upload(unsigned int target, int internalFormat, unsigned int format) const;

    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int fileChannels = 0;

private:
    void Decode(const unsigned char* bytes, size_t size, int channels, const char* name);
};

} // namespace QuillonGL
