// The DDS container as the texture loader reads it: header parsing, format mapping and the layout of every
// face and mip level, kept apart from the GPU upload so broken files are rejected before any device call.
// The writer is the inverse, used by the build-time texture generator and by tests to make small files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace DirectX
{
// DXGI format numbers the reader produces (the values are those of DXGI_FORMAT).
namespace DdsFormat
{
inline constexpr uint32_t R32G32B32A32_FLOAT = 2;
inline constexpr uint32_t R16G16B16A16_FLOAT = 10;
inline constexpr uint32_t R8G8B8A8_UNORM = 28;
inline constexpr uint32_t R8G8B8A8_UNORM_SRGB = 29;
inline constexpr uint32_t BC1_UNORM = 71;
inline constexpr uint32_t BC1_UNORM_SRGB = 72;
inline constexpr uint32_t BC2_UNORM = 74;
inline constexpr uint32_t BC2_UNORM_SRGB = 75;
inline constexpr uint32_t BC3_UNORM = 77;
inline constexpr uint32_t BC3_UNORM_SRGB = 78;
inline constexpr uint32_t BC4_UNORM = 80;
inline constexpr uint32_t BC5_UNORM = 83;
inline constexpr uint32_t B8G8R8A8_UNORM = 87;
inline constexpr uint32_t B8G8R8A8_UNORM_SRGB = 91;
inline constexpr uint32_t BC7_UNORM = 98;
inline constexpr uint32_t BC7_UNORM_SRGB = 99;
} // namespace DdsFormat

// Loader flags shared by the DDS and the image loader: force an sRGB view, or drop the file's sRGB marking.
inline constexpr unsigned int DDS_SRGB_FORCE = 0x1;
inline constexpr unsigned int DDS_SRGB_IGNORE = 0x2;

inline constexpr uint32_t DDS_MAX_SIDE = 16384;

// One face's mip level inside DdsImage::myBytes.
struct DdsSubresource
{
    size_t myOffset = 0;
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    uint32_t myRowPitch = 0;   // bytes per row, or per row of 4 x 4 blocks
    uint32_t mySlicePitch = 0; // bytes of the whole level
};

struct DdsImage
{
    uint32_t myFormat = 0;
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    uint32_t myMipLevels = 1;
    uint32_t myArraySize = 1; // 6 for a cube map
    bool myIsCubeMap = false;
    std::vector<uint8_t> myBytes;
    // Face-major: face 0 mips 0..n-1, then face 1, ... (the order Direct3D numbers subresources in).
    std::vector<DdsSubresource> mySubresources;
};

bool IsBlockCompressed(uint32_t aFormat);
// Bytes of one pixel, or of one 4 x 4 block for block-compressed formats; 0 for formats the reader refuses.
uint32_t BytesPerElement(uint32_t aFormat);
// The sRGB flags applied to a format: force maps to the sRGB twin, ignore maps back, neither keeps it.
uint32_t ApplySrgbFlags(uint32_t aFormat, unsigned int aFlags);

// Parses a whole file's bytes. On failure returns false and says why in aError.
bool ParseDdsImage(std::span<const uint8_t> aFile, DdsImage& aImage, std::string& aError);
// Reads into aImage, reusing the storage aImage already holds (read file after file into one image to spare
// the system handing out and zeroing fresh memory for each).
bool ReadDdsImage(const std::filesystem::path& aPath, DdsImage& aImage, std::string& aError);

// Writes a DX9-style header for 28/87 (pixel masks) and BC1-BC3 (FourCC), a DX10 header for everything else.
// aImage.myBytes holds the levels face-major as ParseDdsImage lays them out; mySubresources is not read.
std::vector<uint8_t> EncodeDdsImage(const DdsImage& aImage);
bool WriteDdsImage(const std::filesystem::path& aPath, const DdsImage& aImage);
} // namespace DirectX
