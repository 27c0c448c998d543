#include "core/ImageFile.h"

#include "platform/GL.h"
#include <stb_image.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace QuillonGL
{

struct ImageFile::Decoded
{
    Decoded() = default;
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    ~Decoded()
    {
        if (pixels != nullptr)
            stbi_image_free(pixels);
    }

    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int fileChannels = 0;
};

namespace
{

// Past the end of its buffer the library reads zeros.
unsigned ByteAt(const unsigned char* bytes, size_t size, size_t i)
{
    return i < size ? bytes[i] : 0u;
}

// Whether every table the scan whose header starts at `at` (its length) will decode with was defined. A
// sequential scan reads each component's DC and AC tables; a progressive one reads the DC table in a first
// DC scan (spectral start 0, no earlier bits) and the AC table in an AC scan (spectral start above 0).
bool ScanTablesDefined(const unsigned char* bytes, size_t size, size_t at, bool progressive,
                       const bool (&defined)[2][16])
{
    const auto byteAt = [&](size_t i) { return ByteAt(bytes, size, i); };
    const unsigned components = byteAt(at + 2);
    const size_t after = at + 3 + 2 * size_t(components);
    const unsigned spectralStart = byteAt(after);
    const unsigned earlierBits = byteAt(after + 2) >> 4;
    const bool readsDc = !progressive || (spectralStart == 0 && earlierBits == 0);
    const bool readsAc = !progressive || spectralStart > 0;
    for (unsigned i = 0; i < components; ++i)
    {
        const unsigned tables = byteAt(at + 4 + 2 * size_t(i));
        if ((readsDc && !defined[0][tables >> 4]) || (readsAc && !defined[1][tables & 15]))
            return false;
    }
    return true;
}

// The decoding library trusts a JPEG's Huffman tables in two ways. Code counts adding up to more than the
// 256 codes a table holds make it write past the table. And it keeps its tables in memory it never clears,
// so a scan that names a table no segment before it defined decodes with whatever the heap held there,
// which sends its lookups megabytes astray. This walks the segments as the library reads them (any marker
// it could reach is visited: bytes between segments are skipped, and each scan's coded data runs to the
// next marker other than a restart) and refuses a file with either fault.
bool JpegTablesFit(const unsigned char* bytes, size_t size)
{
    const auto byteAt = [&](size_t i) { return ByteAt(bytes, size, i); };
    const auto length = [&](size_t i) { return byteAt(i) << 8 | byteAt(i + 1); };
    // Which tables the segments so far have defined: [class][slot], class 0 for DC and 1 for AC.
    bool defined[2][16] = {};
    bool progressive = false;
    size_t at = 2;
    while (at < size)
    {
        if (bytes[at] != 0xff)
        {
            ++at;
            continue;
        }
        while (at < size && bytes[at] == 0xff)
            ++at;
        if (at >= size)
            break;
        const unsigned marker = bytes[at++];
        if (marker == 0xd9)
            break;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8))
            continue; // no length follows these
        if (marker == 0xc4)
        {
            int left = static_cast<int>(length(at)) - 2;
            at += 2;
            while (left > 0)
            {
                const unsigned slot = byteAt(at++);
                if (slot >> 4 <= 1)
                    defined[slot >> 4][slot & 15] = true;
                unsigned codes = 0;
                for (int i = 0; i < 16; ++i)
                    codes += byteAt(at++);
                if (codes > 256)
                    return false;
                at += codes;
                left -= 17 + static_cast<int>(codes);
            }
            continue;
        }
        if (marker == 0xc2)
            progressive = true;
        if (marker == 0xda && !ScanTablesDefined(bytes, size, at, progressive, defined))
            return false;
        at += length(at);
        if (marker == 0xda)
            while (at + 1 < size && !(bytes[at] == 0xff && bytes[at + 1] != 0x00 && bytes[at + 1] != 0xff &&
                                      (bytes[at + 1] < 0xd0 || bytes[at + 1] > 0xd7)))
                ++at;
    }
    return true;
}

// The library sizes its buffer for a PNG data chunk from the chunk's declared length before reading it,
// so a hundred bytes declaring 2 GiB made it allocate 2 GiB (and then refuse the file). A chunk running
// past the end of the file is refused here first.
bool PngChunksFit(const unsigned char* bytes, size_t size)
{
    size_t at = 8; // after the signature
    while (at + 8 <= size)
    {
        const size_t length = size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 |
                              size_t(bytes[at + 2]) << 8 | size_t(bytes[at + 3]);
        if (length > size - at - 8)
            return false;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0)
            break;
        at += 12 + length; // length, type, data and checksum
    }
    return true;
}

// The show's pictures are all PNG or JPEG. The decoding library would read several other formats too,
// and its 16-bit PNM path reads past the end of its own buffer, so only these two are let through.
bool DecodableFormat(const unsigned char* bytes, size_t size)
{
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= sizeof(png) && std::memcmp(bytes, png, sizeof(png)) == 0)
        return PngChunksFit(bytes, size);
    return size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff &&
           JpegTablesFit(bytes, size);
}

// Wider or taller than any texture the show is made for (its pictures are at most 1920 wide): a few
// corrupt bytes can declare a picture of gigabytes, which the library would allocate and fill.
constexpr int largestSide = 8192;

bool SizeWithinLimits(const unsigned char* bytes, int size)
{
    int width = 0, height = 0, channels = 0;
    return stbi_info_from_memory(bytes, size, &width, &height, &channels) != 0 && width <= largestSide &&
           height <= largestSide;
}

// The decoding itself, with nothing printed and nothing shared, so it can run on any thread (the library's
// one global setting, flipping rows on load, is never used here).
std::shared_ptr<const ImageFile::Decoded> Decode(const unsigned char* bytes, size_t size, int channels)
{
    auto decoded = std::make_shared<ImageFile::Decoded>();
    if (bytes != nullptr && size <= static_cast<size_t>(INT_MAX) && DecodableFormat(bytes, size) &&
        SizeWithinLimits(bytes, static_cast<int>(size)))
        decoded->pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &decoded->width,
                                                &decoded->height, &decoded->fileChannels, channels);
    return decoded;
}

std::shared_ptr<const ImageFile::Decoded> DecodeFile(const std::string& path, int channels)
{
    std::vector<unsigned char> bytes;
    std::ifstream file(path, std::ios::binary);
    if (file)
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return Decode(bytes.data(), bytes.size(), channels);
}

// Keyed by channel count and path: the same file read as RGB and as RGBA are two decodings.
std::string CacheKey(const std::string& path, int channels)
{
    return std::to_string(channels) + ":" + path;
}

SharedReads<ImageFile::Decoded>* pictureCache = nullptr;

} // namespace

ImageFile::ImageFile(const char* path, int channels)
{
    const std::string file = path;
    if (pictureCache == nullptr)
        Take(DecodeFile(file, channels), path);
    else
        Take(pictureCache->Get(CacheKey(file, channels), [&] { return DecodeFile(file, channels); }), path);
}

ImageFile::ImageFile(const unsigned char* bytes, size_t size, int channels, const char* name)
{
    Take(Decode(bytes, size, channels), name);
}

void ImageFile::Take(std::shared_ptr<const Decoded> picture, const char* name)
{
    decoded = std::move(picture);
    pixels = decoded->pixels;
    width = decoded->width;
    height = decoded->height;
    fileChannels = decoded->fileChannels;
    if (pixels == nullptr)
        std::cout << "ERROR::TEXTURE:: Failed to load " << name << std::endl;
}

PictureCache::PictureCache()
{
    pictureCache = new SharedReads<ImageFile::Decoded>();
}

PictureCache::~PictureCache()
{
    delete pictureCache;
    pictureCache = nullptr;
}

void PictureCache::DecodeAhead(const std::string& path, int channels, const RunElsewhere& runElsewhere)
{
    pictureCache->Ahead(CacheKey(path, channels), runElsewhere,
                        [path, channels] { return DecodeFile(path, channels); });
}

int PictureCache::DecodedHere() const
{
    return pictureCache->readHere;
}

int PictureCache::Unclaimed() const
{
    return pictureCache->Unclaimed();
}

void ImageFile::Upload(unsigned int target, int internalFormat, unsigned int format) const
{
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(target, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
}

} // namespace QuillonGL
