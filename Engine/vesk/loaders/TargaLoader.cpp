// Targa reading; see TargaLoader.h.
#include "vesk/loaders/TargaLoader.h"

#include "vesk/core/Assert.h"

#include "WinFS/AssetPath.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace Orv
{
namespace
{
// Loads a Targa file into a heap image: it checks the header, skips the ID and colour map,
// compares the pixel size with the file, then reads the pixels in one go. Each rejection returns
// null before the image is created, and on success the caller must delete the result. Stored
// pixels run bottom-up in B, G, R, A order, so the final copy flips the rows and swaps red and
// blue.
constexpr size_t TGA_HEADER_SIZE = 18;
constexpr uint8_t TGA_TYPE_UNCOMPRESSED_TRUE_COLOR = 2;

// Lets the unique_ptr close the file on each early return after the open.
struct FileCloser
{
    void operator()(FILE* aFile) const { fclose(aFile); }
};
} // namespace

TargaImage::~TargaImage()
{
    delete[] myData;
}

TargaImage* LoadTargaFile(const wchar_t* aPath)
{
    // A null path becomes an empty one, since building a path from a null pointer is undefined.
    const std::filesystem::path path = WinFS::ResolveOnDisk(std::filesystem::path(aPath ? aPath : L""));
    FILE* fp = fopen(path.c_str(), "rb");
    if (!ORV_ASSERT(fp != NULL))
    {
        return nullptr;
    }
    std::unique_ptr<FILE, FileCloser> file(fp);

    uint8_t header[TGA_HEADER_SIZE];
    if (fread(header, 1, TGA_HEADER_SIZE, fp) != TGA_HEADER_SIZE)
    {
        return nullptr;
    }
    const uint8_t idLength = header[0];
    const uint8_t colorMapType = header[1];
    const uint8_t imageType = header[2];
    // Two-byte fields are little-endian: bytes 0x00, 0x02 give 0 + 2 * 256 = 512.
    const uint16_t colorMapLength = static_cast<uint16_t>(header[5] | (header[6] << 8));
    const uint8_t colorMapEntryBits = header[7];
    const uint16_t width = static_cast<uint16_t>(header[12] | (header[13] << 8));
    const uint16_t height = static_cast<uint16_t>(header[14] | (header[15] << 8));
    const uint8_t depth = header[16];
    if (depth != 32 || imageType != TGA_TYPE_UNCOMPRESSED_TRUE_COLOR)
    {
        return nullptr; // RLE and colour-mapped data would otherwise be taken as raw pixels
    }
    // The image ID and an (unused) colour map sit between the header and the pixels.
    long skip = idLength;
    if (colorMapType == 1)
    {
        // Entry bits round up to whole bytes: 256 entries of 15 bits skip 256 * 2 = 512 bytes.
        skip += static_cast<long>(colorMapLength) * ((colorMapEntryBits + 7) / 8);
    }
    if (skip > 0 && fseek(fp, skip, SEEK_CUR) != 0)
    {
        return nullptr;
    }

    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t byteCount = rowBytes * height; // at most 65535^2 x 4: needs 64 bits
    // Check the size against the file before allocating, so a forged header cannot ask for gigabytes.
    const long dataStart = ftell(fp);
    if (dataStart < 0 || fseek(fp, 0, SEEK_END) != 0)
    {
        return nullptr;
    }
    const long fileEnd = ftell(fp);
    // Seeking past the end can succeed, so dataStart may lie beyond fileEnd; that is ruled out
    // before the cast, which would turn a negative difference into a huge size.
    if (fileEnd < dataStart || static_cast<uint64_t>(fileEnd - dataStart) < byteCount ||
        fseek(fp, dataStart, SEEK_SET) != 0)
    {
        return nullptr;
    }
    std::vector<uint8_t> stored(byteCount);
    if (byteCount > 0 && fread(stored.data(), 1, byteCount, fp) != byteCount)
    {
        return nullptr;
    }
    file.reset();

    auto image = std::make_unique<TargaImage>();
    image->myWidth = width;
    image->myHeight = height;
    image->myData = new uint8_t[byteCount > 0 ? byteCount : 1];
    for (size_t row = 0; row < height; ++row)
    {
        // With height 4, target row 0 comes from stored row 3 and target row 3 from stored row 0.
        const uint8_t* source = stored.data() + (height - 1 - row) * rowBytes;
        uint8_t* target = image->myData + row * rowBytes;
        for (size_t x = 0; x < rowBytes; x += 4)
        {
            target[x + 0] = source[x + 2];
            target[x + 1] = source[x + 1];
            target[x + 2] = source[x + 0];
            target[x + 3] = source[x + 3];
        }
    }
    image->myBitsPerPixel = 32;
    return image.release();
}
} // namespace Orv
