// Image decoding through stb_image; see ImageFile.h.
#include "DirectXTex/ImageFile.h"

#include "DirectXTex/PngChunks.h"

#include "WinFS/AssetPath.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace DirectX
{
namespace
{
// The largest texture the device takes, 16384 x 16384.
constexpr uint64_t MAX_PIXELS = uint64_t{16384} * 16384;
// More pixels per byte of file than a PNG (about 8256 at one bit per pixel) can pack. A smaller file claiming a
// larger image is refused before stb reserves and clears memory for the claimed size.
constexpr uint64_t MAX_PIXELS_PER_FILE_BYTE = 16384;
// The same for a GIF, whose logical screen stb reserves and clears at 9 bytes a pixel before it reads a frame.
// Codes of at most 12 bits, each naming a string at most one longer than the code before it, and at most 8192
// codes between two clear codes, pack at most about 2100 pixels into a byte; a frame never leaves the screen.
constexpr uint64_t MAX_GIF_PIXELS_PER_FILE_BYTE = 4096;
// The most input times output pixels along the sides an image is scaled down on: about a tenth of a second.
constexpr uint64_t MAX_SCALING_WORK = uint64_t{1} << 26;

bool HasPrefix(std::span<const uint8_t> aFile, std::string_view aPrefix)
{
    return aFile.size() >= aPrefix.size() && std::memcmp(aFile.data(), aPrefix.data(), aPrefix.size()) == 0;
}

bool IsJpeg(std::span<const uint8_t> aFile)
{
    return HasPrefix(aFile, "\xff\xd8\xff");
}

bool IsBmp(std::span<const uint8_t> aFile)
{
    return HasPrefix(aFile, "BM");
}

bool IsGif(std::span<const uint8_t> aFile)
{
    return HasPrefix(aFile, "GIF87a") || HasPrefix(aFile, "GIF89a");
}

// stb_image also reads Targa, PSD, HDR and others; the imaging component this stands in for reads only these.
bool IsAcceptedFormat(std::span<const uint8_t> aFile)
{
    return IsPng(aFile) || IsJpeg(aFile) || IsBmp(aFile) || IsGif(aFile);
}

uint8_t ByteAt(std::span<const uint8_t> aFile, size_t aOffset)
{
    return aOffset < aFile.size() ? aFile[aOffset] : 0; // stb reads zeros past the end too
}

uint32_t ReadLe(std::span<const uint8_t> aFile, size_t aOffset, int aBytes)
{
    uint32_t value = 0;
    for (int i = aBytes - 1; i >= 0; --i)
    {
        value = (value << 8) | ByteAt(aFile, aOffset + static_cast<size_t>(i));
    }
    return value;
}

// What a JPEG's Huffman tables do that stb_image 2.27 does not survive, or "" when they do nothing of it. stb adds
// up the 16 code counts of a table without a limit and writes one byte per code into a table of 257, so a table of
// more than 256 codes overruns it. It also decodes a scan with whatever tables its selectors name, and the tables
// never defined are uninitialised memory: their code offsets then index far outside the table. Every marker
// segment is walked as stb walks them, the tables between the scans of a progressive file included.
std::string JpegHuffmanTablesFault(std::span<const uint8_t> aFile)
{
    bool defined[2][4] = {}; // [DC, AC][table]
    bool progressive = false;
    size_t i = 2;
    while (i + 1 < aFile.size())
    {
        const uint8_t marker = aFile[i + 1];
        if (aFile[i] != 0xff || marker == 0xff)
        {
            ++i; // entropy-coded data or fill bytes
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8))
        {
            i += 2; // a stuffed byte, a restart marker or a second start: no segment follows
            continue;
        }
        if (marker == 0xd9)
        {
            break;
        }
        const size_t length = (static_cast<size_t>(ByteAt(aFile, i + 2)) << 8) | ByteAt(aFile, i + 3);
        if (marker == 0xc2)
        {
            progressive = true;
        }
        else if (marker == 0xc4)
        {
            long remaining = static_cast<long>(length) - 2;
            size_t table = i + 4;
            while (remaining > 0)
            {
                size_t codes = 0;
                for (size_t k = 0; k < 16; ++k)
                {
                    codes += ByteAt(aFile, table + 1 + k);
                }
                if (codes > 256)
                {
                    return "a JPEG Huffman table holds more than 256 codes";
                }
                const uint8_t kind = ByteAt(aFile, table) >> 4, index = ByteAt(aFile, table) & 15;
                if (kind <= 1 && index <= 3)
                {
                    defined[kind][index] = true;
                }
                table += 17 + codes;
                remaining -= 17 + static_cast<long>(codes);
            }
        }
        else if (marker == 0xda)
        {
            // A baseline scan decodes with both tables of each component; a progressive one with the DC table in a
            // first DC pass, with none in a DC refinement, and with the AC table in every AC pass.
            const size_t count = ByteAt(aFile, i + 4);
            const size_t selection = i + 5 + 2 * count;
            const bool dcPass = ByteAt(aFile, selection) == 0;
            const bool refinement = (ByteAt(aFile, selection + 2) >> 4) != 0;
            const bool usesDc = !progressive || (dcPass && !refinement), usesAc = !progressive || !dcPass;
            for (size_t c = 0; c < count; ++c)
            {
                const uint8_t tables = ByteAt(aFile, i + 6 + 2 * c);
                const uint8_t dc = tables >> 4, ac = tables & 15;
                if ((usesDc && dc <= 3 && !defined[0][dc]) || (usesAc && ac <= 3 && !defined[1][ac]))
                {
                    return "a JPEG scan uses a Huffman table the file does not define";
                }
            }
        }
        i += 2 + length;
    }
    return {};
}

// An uncompressed bitmap (stb reads no other kind) must hold every row it claims; stb would otherwise decode a
// 54-byte header of millions of rows from zeros, for minutes.
bool BmpPixelsFit(std::span<const uint8_t> aFile, uint32_t aWidth, uint32_t aHeight)
{
    const uint32_t offset = ReadLe(aFile, 10, 4);
    const uint32_t headerSize = ReadLe(aFile, 14, 4);
    const uint32_t bitsPerPixel = ReadLe(aFile, headerSize == 12 ? 24 : 28, 2);
    const uint64_t rowBytes = (uint64_t{aWidth} * bitsPerPixel + 31) / 32 * 4;
    return uint64_t{offset} + rowBytes * aHeight <= aFile.size();
}

// stb's reason for the last failure, as " (reason)"; some of its failures leave none, or an empty one.
std::string StbReason()
{
    const char* reason = stbi_failure_reason();
    return reason != nullptr && *reason != '\0' ? std::string(" (") + reason + ")" : std::string();
}

// The checks made on the file before stb decodes it; false with the reason in aError.
bool CheckBeforeDecoding(std::span<const uint8_t> aFile, int& aWidth, int& aHeight, std::string& aError)
{
    if (IsPng(aFile) && !PngChunksFit(aFile))
    {
        aError = "a PNG chunk runs past the end of the file";
        return false;
    }
    if (IsJpeg(aFile))
    {
        aError = JpegHuffmanTablesFault(aFile);
        if (!aError.empty())
        {
            return false;
        }
    }
    int channels = 0;
    if (!stbi_info_from_memory(aFile.data(), static_cast<int>(aFile.size()), &aWidth, &aHeight, &channels) ||
        aWidth <= 0 || aHeight <= 0)
    {
        aError = "the image header does not read" + StbReason();
        return false;
    }
    const uint64_t pixels = static_cast<uint64_t>(aWidth) * static_cast<uint64_t>(aHeight);
    const std::string size = std::to_string(aWidth) + " x " + std::to_string(aHeight);
    if (pixels > MAX_PIXELS)
    {
        aError = "an image of " + size + " pixels is larger than the largest texture";
        return false;
    }
    const uint64_t pixelsPerByte = IsGif(aFile) ? MAX_GIF_PIXELS_PER_FILE_BYTE : MAX_PIXELS_PER_FILE_BYTE;
    if (IsBmp(aFile) ? !BmpPixelsFit(aFile, static_cast<uint32_t>(aWidth), static_cast<uint32_t>(aHeight))
                     : pixels > pixelsPerByte * aFile.size())
    {
        aError = "the file is too short for an image of " + size + " pixels";
        return false;
    }
    return true;
}

struct StbFree
{
    void operator()(stbi_uc* aPixels) const { stbi_image_free(aPixels); }
};
} // namespace

bool DecodeImage(std::span<const uint8_t> aFile, size_t aMaxSize, DecodedImage& aImage, std::string& aError)
{
    aImage = DecodedImage{};
    if (!IsAcceptedFormat(aFile) || aFile.size() > static_cast<size_t>(INT32_MAX))
    {
        aError = "not a PNG, JPEG, BMP or GIF file";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    if (!CheckBeforeDecoding(aFile, width, height, aError))
    {
        return false;
    }
    uint32_t outWidth = static_cast<uint32_t>(width), outHeight = static_cast<uint32_t>(height);
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    // stb's downscaling takes time in the product of the input and output sides, which is minutes for a few
    // hundred thousand rows; up to twice the largest size it stays under a second.
    if (aMaxSize > 0 && (outWidth > 2 * aMaxSize || outHeight > 2 * aMaxSize))
    {
        aError = "an image of " + size + " pixels is more than twice the size it would be scaled to fit, " +
                 std::to_string(aMaxSize);
        return false;
    }
    if (aMaxSize > 0 && (outWidth > aMaxSize || outHeight > aMaxSize))
    {
        const double scale = static_cast<double>(aMaxSize) / std::max(outWidth, outHeight);
        outWidth = static_cast<uint32_t>(outWidth * scale);
        outHeight = static_cast<uint32_t>(outHeight * scale);
        if (outWidth == 0 || outHeight == 0)
        {
            // Scaling it to one pixel across would take minutes and show nothing of the image.
            aError = "an image of " + size + " pixels loses a side when scaled to fit " + std::to_string(aMaxSize);
            return false;
        }
        // stb's downscaling of a side takes time in the product of its input and output lengths, whatever the
        // other side: a 16388 x 2 image, 32 bytes of GIF, took most of a second to scale to 16384 across.
        const uint64_t work = (outWidth < static_cast<uint32_t>(width) ? uint64_t{outWidth} * width : 0) +
                              (outHeight < static_cast<uint32_t>(height) ? uint64_t{outHeight} * height : 0);
        if (work > MAX_SCALING_WORK)
        {
            aError = "an image of " + size + " pixels takes too long to scale to fit " + std::to_string(aMaxSize);
            return false;
        }
    }
    int decodedWidth = 0, decodedHeight = 0;
    std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_from_memory(aFile.data(), static_cast<int>(aFile.size()),
                                                                   &decodedWidth, &decodedHeight, &channels, 4));
    if (!pixels || decodedWidth != width || decodedHeight != height)
    {
        aError = "decoding failed" + StbReason();
        return false;
    }
    aImage.myWidth = outWidth;
    aImage.myHeight = outHeight;
    aImage.myPixels.resize(static_cast<size_t>(outWidth) * outHeight * 4);
    if (outWidth == static_cast<uint32_t>(width) && outHeight == static_cast<uint32_t>(height))
    {
        std::memcpy(aImage.myPixels.data(), pixels.get(), aImage.myPixels.size());
    }
    else if (!stbir_resize_uint8(pixels.get(), width, height, 0, aImage.myPixels.data(), static_cast<int>(outWidth),
                                 static_cast<int>(outHeight), 0, 4))
    {
        aImage = DecodedImage{};
        aError = "scaling failed";
        return false;
    }
    return true;
}

bool DecodeImageFile(const std::filesystem::path& aPath, size_t aMaxSize, DecodedImage& aImage, std::string& aError)
{
    std::vector<uint8_t> bytes;
    if (!WinFS::ReadWholeFile(aPath, bytes))
    {
        aImage = DecodedImage{};
        aError = "file does not open";
        return false;
    }
    return DecodeImage(bytes, aMaxSize, aImage, aError);
}
} // namespace DirectX
