// DDS header parsing and writing; see DdsFile.h.
#include "DirectXTex/DdsFile.h"

#include "WinFS/AssetPath.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace DirectX
{
namespace
{
// Turns DDS files into a DdsImage and back. Both readers go through ParseDdsLayout, which checks
// the headers, settles the format and works out where each face and mip level lies before any
// pixel is copied. ParseDdsImage then copies the pixels out of memory, while ReadDdsImage reads
// them from disk straight into the image; either one fills in alpha if the format lacks it. A
// failed parse leaves the image reset, with the reason in the error string. Encoding picks the
// older header where it can express the format and appends the pixel bytes unchanged.
constexpr uint32_t DDS_MAGIC = 0x20534444; // "DDS "
constexpr uint32_t DDS_HEADER_SIZE = 124;
constexpr uint32_t DDS_PIXELFORMAT_SIZE = 32;
constexpr uint32_t DDS_DX10_HEADER_SIZE = 20;
// 4 + 124 + 20 = 148 bytes, the most that can come before the pixels, so one read of this size
// covers either kind of header.
constexpr size_t MAX_HEADERS_SIZE = 4 + DDS_HEADER_SIZE + DDS_DX10_HEADER_SIZE;

constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDSD_LINEARSIZE = 0x80000;
constexpr uint32_t DDSD_DEPTH = 0x800000;

constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;

constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;
constexpr uint32_t DDSCAPS_MIPMAP = 0x400000;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr uint32_t DDSCAPS2_CUBEMAP_ALLFACES = 0xFC00;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;

constexpr uint32_t DX10_DIMENSION_TEXTURE2D = 3;
constexpr uint32_t DX10_MISC_TEXTURECUBE = 0x4;

// The first character lands in the lowest byte, matching a little-endian read of the file:
// 'D','X','T','1' gives 0x31545844. The casts through uint8_t keep a negative char from spreading
// its sign into the higher bytes.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// Does no bounds check, so callers must first make sure that aOffset + 4 bytes exist. memcpy
// avoids any alignment demand on the buffer.
uint32_t ReadU32(std::span<const uint8_t> aBytes, size_t aOffset)
{
    uint32_t value = 0;
    std::memcpy(&value, aBytes.data() + aOffset, sizeof(value)); // little-endian on every target we build
    return value;
}

// Overwrites in place and never grows the vector, which must already reach aOffset + 4.
void WriteU32(std::vector<uint8_t>& aBytes, size_t aOffset, uint32_t aValue)
{
    std::memcpy(aBytes.data() + aOffset, &aValue, sizeof(aValue));
}

// Pixel formats that are described by bit masks; X8 variants gain opaque alpha while loading.
struct MaskFormat
{
    uint32_t myR, myG, myB, myA;
    uint32_t myFormat;
};
// Masks apply to the pixel as a little-endian 32-bit value, so a red mask of 0x000000ff means red
// is the first byte in memory. The last two rows match files without alpha and map to the same
// formats as the first two.
constexpr MaskFormat MASK_FORMATS[] = {
    {0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000, DdsFormat::R8G8B8A8_UNORM},
    {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000, DdsFormat::B8G8R8A8_UNORM},
    {0x000000ff, 0x0000ff00, 0x00ff0000, 0x00000000, DdsFormat::R8G8B8A8_UNORM},
    {0x00ff0000, 0x0000ff00, 0x000000ff, 0x00000000, DdsFormat::B8G8R8A8_UNORM},
};

// DXT2 and DXT4 differ from DXT3 and DXT5 only in having premultiplied alpha. The block layout is
// the same, so they share a format and that distinction is dropped. 0 means unsupported.
uint32_t FormatFromFourCC(uint32_t aFourCC)
{
    switch (aFourCC)
    {
    case FourCC('D', 'X', 'T', '1'):
        return DdsFormat::BC1_UNORM;
    case FourCC('D', 'X', 'T', '2'):
    case FourCC('D', 'X', 'T', '3'):
        return DdsFormat::BC2_UNORM;
    case FourCC('D', 'X', 'T', '4'):
    case FourCC('D', 'X', 'T', '5'):
        return DdsFormat::BC3_UNORM;
    case FourCC('A', 'T', 'I', '1'):
    case FourCC('B', 'C', '4', 'U'):
        return DdsFormat::BC4_UNORM;
    case FourCC('A', 'T', 'I', '2'):
    case FourCC('B', 'C', '5', 'U'):
        return DdsFormat::BC5_UNORM;
    default:
        return 0;
    }
}

// Counts halvings down to 1, so 256 and 300 both give 8; 0 and 1 give 0.
uint32_t FloorLog2(uint32_t aValue)
{
    uint32_t result = 0;
    while (aValue > 1)
    {
        aValue >>= 1;
        ++result;
    }
    return result;
}

// Returns false in every case, so a caller can record the reason and leave in one statement.
bool Fail(std::string& aError, const char* aWhy)
{
    aError = aWhy;
    return false;
}

// Empties aImage but keeps the storage of its two lists, so a caller that reads file after file into one image
// reuses memory the system has already handed out: fresh memory is mapped and zeroed page by page on first
// touch, which on a virtual machine costs more than reading the file.
void Reset(DdsImage& aImage)
{
    std::vector<uint8_t> bytes = std::move(aImage.myBytes);
    std::vector<DdsSubresource> subresources = std::move(aImage.mySubresources);
    bytes.clear();
    subresources.clear();
    // Puts the other fields back to their defaults. The lists are moved out beforehand because
    // this assignment would otherwise replace their storage.
    aImage = DdsImage{};
    aImage.myBytes = std::move(bytes);
    aImage.mySubresources = std::move(subresources);
}
} // namespace

// Has to agree with BytesPerElement: a block format missing here would have its block size charged
// per pixel, making a 4 x 4 BC1 level 128 bytes instead of 8.
bool IsBlockCompressed(uint32_t aFormat)
{
    switch (aFormat)
    {
    case DdsFormat::BC1_UNORM:
    case DdsFormat::BC1_UNORM_SRGB:
    case DdsFormat::BC2_UNORM:
    case DdsFormat::BC2_UNORM_SRGB:
    case DdsFormat::BC3_UNORM:
    case DdsFormat::BC3_UNORM_SRGB:
    case DdsFormat::BC4_UNORM:
    case DdsFormat::BC5_UNORM:
    case DdsFormat::BC7_UNORM:
    case DdsFormat::BC7_UNORM_SRGB:
        return true;
    default:
        return false;
    }
}

// Also serves as the list of accepted formats, since ParseDdsLayout refuses a DX10 header whose
// format gives 0 here. A block format added here belongs in IsBlockCompressed too.
uint32_t BytesPerElement(uint32_t aFormat)
{
    switch (aFormat)
    {
    case DdsFormat::R32G32B32A32_FLOAT:
        return 16;
    case DdsFormat::R16G16B16A16_FLOAT:
        return 8;
    case DdsFormat::R8G8B8A8_UNORM:
    case DdsFormat::R8G8B8A8_UNORM_SRGB:
    case DdsFormat::B8G8R8A8_UNORM:
    case DdsFormat::B8G8R8A8_UNORM_SRGB:
        return 4;
    case DdsFormat::BC1_UNORM:
    case DdsFormat::BC1_UNORM_SRGB:
    case DdsFormat::BC4_UNORM:
        return 8;
    case DdsFormat::BC2_UNORM:
    case DdsFormat::BC2_UNORM_SRGB:
    case DdsFormat::BC3_UNORM:
    case DdsFormat::BC3_UNORM_SRGB:
    case DdsFormat::BC5_UNORM:
    case DdsFormat::BC7_UNORM:
    case DdsFormat::BC7_UNORM_SRGB:
        return 16;
    default:
        return 0;
    }
}

// Looks the format up in a table of linear and sRGB pairs. Formats without a pair, such as BC4,
// BC5 and the float formats, come back unchanged under either flag.
uint32_t ApplySrgbFlags(uint32_t aFormat, unsigned int aFlags)
{
    struct Twin
    {
        uint32_t myLinear, mySrgb;
    };
    constexpr Twin TWINS[] = {
        {DdsFormat::R8G8B8A8_UNORM, DdsFormat::R8G8B8A8_UNORM_SRGB},
        {DdsFormat::B8G8R8A8_UNORM, DdsFormat::B8G8R8A8_UNORM_SRGB},
        {DdsFormat::BC1_UNORM, DdsFormat::BC1_UNORM_SRGB},
        {DdsFormat::BC2_UNORM, DdsFormat::BC2_UNORM_SRGB},
        {DdsFormat::BC3_UNORM, DdsFormat::BC3_UNORM_SRGB},
        {DdsFormat::BC7_UNORM, DdsFormat::BC7_UNORM_SRGB},
    };
    for (const Twin& twin : TWINS)
    {
        if ((aFlags & DDS_SRGB_FORCE) && aFormat == twin.myLinear)
        {
            return twin.mySrgb;
        }
        // Force wins when both flags are set, so a format that is already sRGB then stays sRGB.
        if ((aFlags & DDS_SRGB_IGNORE) && !(aFlags & DDS_SRGB_FORCE) && aFormat == twin.mySrgb)
        {
            return twin.myLinear;
        }
    }
    return aFormat;
}

namespace
{
// Everything of an image but its pixels, from the first bytes of a file of aFileSize bytes (aHeader holds at least
// the headers, or the whole file when it is shorter). aDataOffset and aDataSize say where the pixels lie; aAddAlpha
// that the format has no alpha, which loading fills in opaque.
bool ParseDdsLayout(std::span<const uint8_t> aHeader, uint64_t aHeaderSize, DdsImage& aImage, size_t& aDataOffset,
                    uint64_t& aDataSize, bool& aAddAlpha, std::string& aError)
{
    Reset(aImage);
    // Requiring 128 bytes here keeps every fixed-header read below in bounds; the furthest one
    // ends at byte 116.
    if (aHeader.size() < 4 + DDS_HEADER_SIZE || ReadU32(aHeader, 0) != DDS_MAGIC)
    {
        return Fail(aError, "not a DDS file");
    }
    const size_t h = 4;
    if (ReadU32(aHeader, h) != DDS_HEADER_SIZE || ReadU32(aHeader, h + 72) != DDS_PIXELFORMAT_SIZE)
    {
        return Fail(aError, "bad DDS header size");
    }
    const uint32_t flags = ReadU32(aHeader, h + 4);
    const uint32_t height = ReadU32(aHeader, h + 8);
    const uint32_t width = ReadU32(aHeader, h + 12);
    const uint32_t mipCount = ReadU32(aHeader, h + 24);
    const uint32_t pfFlags = ReadU32(aHeader, h + 76);
    const uint32_t fourCC = ReadU32(aHeader, h + 80);
    const uint32_t bitCount = ReadU32(aHeader, h + 84);
    const uint32_t caps2 = ReadU32(aHeader, h + 108);

    size_t dataOffset = 4 + DDS_HEADER_SIZE;
    uint32_t format = 0;
    bool isCube = false;
    bool addAlpha = false;
    // Must be tested before the general FourCC branch, because FormatFromFourCC does not know DX10
    // and would have the file refused.
    if ((pfFlags & DDPF_FOURCC) && fourCC == FourCC('D', 'X', '1', '0'))
    {
        if (aHeader.size() < dataOffset + DDS_DX10_HEADER_SIZE)
        {
            return Fail(aError, "truncated DX10 header");
        }
        format = ReadU32(aHeader, dataOffset);
        const uint32_t dimension = ReadU32(aHeader, dataOffset + 4);
        const uint32_t miscFlag = ReadU32(aHeader, dataOffset + 8);
        const uint32_t arraySize = ReadU32(aHeader, dataOffset + 12);
        dataOffset += DDS_DX10_HEADER_SIZE;
        // The array size counts whole cubes, not faces, so a single cube map also carries 1 here.
        if (dimension != DX10_DIMENSION_TEXTURE2D || arraySize != 1)
        {
            return Fail(aError, "only single 2D textures and cube maps are supported");
        }
        isCube = (miscFlag & DX10_MISC_TEXTURECUBE) != 0;
        if (BytesPerElement(format) == 0)
        {
            return Fail(aError, "unsupported DXGI format");
        }
    }
    else if (pfFlags & DDPF_FOURCC)
    {
        format = FormatFromFourCC(fourCC);
        if (format == 0)
        {
            return Fail(aError, "unsupported FourCC");
        }
    }
    else if ((pfFlags & DDPF_RGB) && bitCount == 32)
    {
        const uint32_t r = ReadU32(aHeader, h + 88), g = ReadU32(aHeader, h + 92), b = ReadU32(aHeader, h + 96);
        // Without the alpha flag the mask field is ignored and taken as 0, so a leftover value
        // there cannot stop the alpha-less rows from matching.
        const uint32_t a = (pfFlags & DDPF_ALPHAPIXELS) ? ReadU32(aHeader, h + 100) : 0;
        for (const MaskFormat& mask : MASK_FORMATS)
        {
            if (mask.myR == r && mask.myG == g && mask.myB == b && mask.myA == a)
            {
                format = mask.myFormat;
                addAlpha = mask.myA == 0;
                break;
            }
        }
        if (format == 0)
        {
            return Fail(aError, "unsupported pixel masks");
        }
    }
    else
    {
        return Fail(aError, "unsupported pixel format");
    }

    // Checked after the format branches so that it covers DX10 files as well as older ones.
    if ((flags & DDSD_DEPTH) || (caps2 & DDSCAPS2_VOLUME))
    {
        return Fail(aError, "volume textures are not supported");
    }
    // A cube map may be marked here or in the DX10 header, and either mark is enough. The face
    // bits are checked only when this one is set.
    if (caps2 & DDSCAPS2_CUBEMAP)
    {
        if ((caps2 & DDSCAPS2_CUBEMAP_ALLFACES) != DDSCAPS2_CUBEMAP_ALLFACES)
        {
            return Fail(aError, "partial cube maps are not supported");
        }
        isCube = true;
    }
    if (width == 0 || height == 0 || width > DDS_MAX_SIDE || height > DDS_MAX_SIDE)
    {
        return Fail(aError, "bad texture size");
    }
    if (isCube && width != height)
    {
        return Fail(aError, "cube faces must be square");
    }
    // A count of 0 means the file has just its top level. The limit is a full chain down to 1 x 1:
    // a 300 x 200 texture may have FloorLog2(300) + 1 = 9 levels.
    const uint32_t mips = mipCount == 0 ? 1 : mipCount;
    if (mips > FloorLog2(width > height ? width : height) + 1)
    {
        return Fail(aError, "too many mip levels");
    }

    // The image is filled only once the header checks have passed, so the failures above leave it
    // in its reset state.
    aImage.myFormat = format;
    aImage.myWidth = width;
    aImage.myHeight = height;
    aImage.myMipLevels = mips;
    aImage.myArraySize = isCube ? 6 : 1;
    aImage.myIsCubeMap = isCube;

    // Pitches are worked out in 64 bits: a 16384 x 16384 level of 16-byte pixels is 2^32 bytes, which 32 bits
    // would wrap to 0 and so slip past the size check below. The device takes 32-bit pitches, so a level
    // whose pitch does not fit is refused. Totals stay below 16384^2 x 16 bytes x 6 faces x 2, far inside 64 bits.
    const bool compressed = IsBlockCompressed(format);
    const uint32_t elementBytes = BytesPerElement(format);
    uint64_t offset = 0;
    // Levels are packed without padding, all mips of one face before the next face, so face f, mip
    // m ends up at index f * mips + m. For a 256 x 256 BC1 texture, mip 0 takes 64 * 64 * 8 =
    // 32768 bytes and mip 1 starts at that offset.
    for (uint32_t face = 0; face < aImage.myArraySize; ++face)
    {
        uint32_t w = width, hgt = height;
        for (uint32_t mip = 0; mip < mips; ++mip)
        {
            // Block formats round up to whole blocks: a width of 5 needs (5 + 3) / 4 = 2 columns,
            // and a 1 x 1 level still takes a full block.
            const uint64_t columns = compressed ? (w + 3) / 4 : w;
            const uint64_t rows = compressed ? (hgt + 3) / 4 : hgt;
            const uint64_t rowPitch = columns * elementBytes;
            const uint64_t slicePitch = rowPitch * rows;
            if (slicePitch > UINT32_MAX)
            {
                // Earlier levels may already be in the list, so the image is emptied again before
                // reporting failure.
                Reset(aImage);
                return Fail(aError, "a level of 4 GiB or more does not fit the device's 32-bit pitches");
            }
            DdsSubresource sub;
            sub.myOffset = static_cast<size_t>(offset);
            sub.myWidth = w;
            sub.myHeight = hgt;
            sub.myRowPitch = static_cast<uint32_t>(rowPitch);
            sub.mySlicePitch = static_cast<uint32_t>(slicePitch);
            offset += slicePitch;
            aImage.mySubresources.push_back(sub);
            // Each side halves, rounding down, but stops at 1 while the other goes on: 5 x 2, then
            // 2 x 1, then 1 x 1.
            w = w > 1 ? w / 2 : 1;
            hgt = hgt > 1 ? hgt / 2 : 1;
        }
    }
    // The subtraction cannot wrap, because the header bytes were checked to reach dataOffset and
    // are part of the file. Extra bytes after the last level are accepted and ignored.
    if (offset > aHeaderSize - dataOffset)
    {
        Reset(aImage);
        return Fail(aError, "pixel data runs past the end of the file");
    }
    // The out parameters are written only on success; callers must not rely on them after a false
    // return.
    aDataOffset = dataOffset;
    aDataSize = offset;
    aAddAlpha = addAlpha;
    return true;
}

// Alpha is the fourth byte in both RGBA and BGRA order, so one loop serves both. It is only valid
// for 4-byte pixels, which holds because only the mask formats ask for it.
void FillAlpha(DdsImage& aImage)
{
    for (size_t i = 3; i < aImage.myBytes.size(); i += 4)
    {
        aImage.myBytes[i] = 0xff;
    }
}
} // namespace

// Passes the whole file as both header and size, then copies just the pixel range. aFile must not
// view aImage.myBytes, since the layout step empties that list before the pixels are copied.
bool ParseDdsImage(std::span<const uint8_t> aFile, DdsImage& aImage, std::string& aError)
{
    size_t dataOffset = 0;
    uint64_t dataSize = 0;
    bool addAlpha = false;
    if (!ParseDdsLayout(aFile, aFile.size(), aImage, dataOffset, dataSize, addAlpha, aError))
    {
        return false;
    }
    aImage.myBytes.assign(aFile.begin() + static_cast<std::ptrdiff_t>(dataOffset),
                          aFile.begin() + static_cast<std::ptrdiff_t>(dataOffset + dataSize));
    if (addAlpha)
    {
        FillAlpha(aImage);
    }
    return true;
}

bool ReadDdsImage(const std::filesystem::path& aPath, DdsImage& aImage, std::string& aError)
{
    // The headers first, then the pixels straight into the image: a texture of the main level is read once and
    // copied nowhere on its way to the device.
    Reset(aImage);
    const std::filesystem::path path = WinFS::ResolveOnDisk(aPath);
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error); // fails for folders
    std::ifstream file(path, std::ios::binary);
    // Both results are tested because opening a folder as a stream can succeed on some platforms,
    // while asking for its size reports an error.
    if (error || !file)
    {
        return Fail(aError, "file does not open");
    }
    // Clamped to the file size, so a short file still reads completely and is then turned down by
    // the header checks instead of as a read error.
    std::vector<uint8_t> header(static_cast<size_t>(std::min<uintmax_t>(size, MAX_HEADERS_SIZE)));
    if (!file.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size())))
    {
        return Fail(aError, "file does not read");
    }
    size_t dataOffset = 0;
    uint64_t dataSize = 0;
    bool addAlpha = false;
    if (!ParseDdsLayout(header, size, aImage, dataOffset, dataSize, addAlpha, aError))
    {
        return false;
    }
    // dataSize has already been checked against the file size, so a header claiming huge
    // dimensions cannot cause an allocation larger than the file.
    aImage.myBytes.resize(static_cast<size_t>(dataSize));
    // The seek is needed because the header read may have gone past the start of the pixels: with
    // an older header they begin at byte 128, yet up to 148 bytes were consumed.
    if (!file.seekg(static_cast<std::streamoff>(dataOffset)) ||
        !file.read(reinterpret_cast<char*>(aImage.myBytes.data()), static_cast<std::streamsize>(dataSize)))
    {
        // The image already has its layout and a full-size buffer by now; resetting keeps a partly
        // read texture from looking valid.
        Reset(aImage);
        return Fail(aError, "file does not read");
    }
    if (addAlpha)
    {
        FillAlpha(aImage);
    }
    return true;
}

// Builds the header from the image's fields and copies myBytes after it without checking that
// their size fits the dimensions, so the caller must keep the two consistent.
std::vector<uint8_t> EncodeDdsImage(const DdsImage& aImage)
{
    const bool isBgra = aImage.myFormat == DdsFormat::B8G8R8A8_UNORM;
    const bool isRgba = aImage.myFormat == DdsFormat::R8G8B8A8_UNORM;
    uint32_t legacyFourCC = 0;
    if (aImage.myFormat == DdsFormat::BC1_UNORM)
    {
        legacyFourCC = FourCC('D', 'X', 'T', '1');
    }
    else if (aImage.myFormat == DdsFormat::BC2_UNORM)
    {
        legacyFourCC = FourCC('D', 'X', 'T', '3');
    }
    else if (aImage.myFormat == DdsFormat::BC3_UNORM)
    {
        legacyFourCC = FourCC('D', 'X', 'T', '5');
    }
    // sRGB variants, BC4, BC5, BC7 and the float formats take this path, as the older header is
    // used here only for the two 32-bit formats and BC1 to BC3.
    const bool dx10 = !isBgra && !isRgba && legacyFourCC == 0;

    // Zero-filled to 128 or 148 bytes, so each field not written below is stored as 0.
    std::vector<uint8_t> out(4 + DDS_HEADER_SIZE + (dx10 ? DDS_DX10_HEADER_SIZE : 0), 0);
    const size_t h = 4;
    WriteU32(out, 0, DDS_MAGIC);
    WriteU32(out, h, DDS_HEADER_SIZE);
    uint32_t flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    if (aImage.myMipLevels > 1)
    {
        flags |= DDSD_MIPMAPCOUNT;
    }
    if (IsBlockCompressed(aImage.myFormat))
    {
        flags |= DDSD_LINEARSIZE;
    }
    WriteU32(out, h + 4, flags);
    WriteU32(out, h + 8, aImage.myHeight);
    WriteU32(out, h + 12, aImage.myWidth);
    WriteU32(out, h + 24, aImage.myMipLevels);
    WriteU32(out, h + 72, DDS_PIXELFORMAT_SIZE);
    if (isBgra || isRgba)
    {
        // The alpha flag goes with the alpha mask below; without it the reader would treat the
        // format as having no alpha and overwrite it with 0xff.
        WriteU32(out, h + 76, DDPF_RGB | DDPF_ALPHAPIXELS);
        WriteU32(out, h + 84, 32);
        // Only the red and blue masks trade places between the two byte orders; green and alpha
        // stay put.
        WriteU32(out, h + 88, isRgba ? 0x000000ff : 0x00ff0000);
        WriteU32(out, h + 92, 0x0000ff00);
        WriteU32(out, h + 96, isRgba ? 0x00ff0000 : 0x000000ff);
        WriteU32(out, h + 100, 0xff000000);
    }
    else
    {
        WriteU32(out, h + 76, DDPF_FOURCC);
        WriteU32(out, h + 80, dx10 ? FourCC('D', 'X', '1', '0') : legacyFourCC);
    }
    uint32_t caps = DDSCAPS_TEXTURE;
    if (aImage.myMipLevels > 1)
    {
        caps |= DDSCAPS_COMPLEX | DDSCAPS_MIPMAP;
    }
    if (aImage.myIsCubeMap)
    {
        caps |= DDSCAPS_COMPLEX;
        // All six face bits are set along with the cube flag, since ParseDdsLayout refuses a cube
        // map that lacks any of them.
        WriteU32(out, h + 108, DDSCAPS2_CUBEMAP | DDSCAPS2_CUBEMAP_ALLFACES);
    }
    WriteU32(out, h + 104, caps);
    if (dx10)
    {
        const size_t x = 4 + DDS_HEADER_SIZE;
        WriteU32(out, x, aImage.myFormat);
        WriteU32(out, x + 4, DX10_DIMENSION_TEXTURE2D);
        WriteU32(out, x + 8, aImage.myIsCubeMap ? DX10_MISC_TEXTURECUBE : 0);
        // One texture or one cube: the six faces are not counted here, and the reader accepts no
        // other value.
        WriteU32(out, x + 12, 1);
    }
    out.insert(out.end(), aImage.myBytes.begin(), aImage.myBytes.end());
    return out;
}

// Replaces any existing file. The path is used as given, without the ResolveOnDisk step that
// reading applies, and a file that cannot be opened gives false.
bool WriteDdsImage(const std::filesystem::path& aPath, const DdsImage& aImage)
{
    const std::vector<uint8_t> bytes = EncodeDdsImage(aImage);
    std::ofstream file(aPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
} // namespace DirectX
