// DDS parsing: hand-written files, every supported layout through the writer and back, and broken files against a
// clean refusal.
#include "DirectXTex/DdsFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

using namespace DirectX;

namespace
{
// Checks the DDS reader and writer against each other and against bytes laid out by hand.
// MakeImage builds an image with a known byte pattern, EncodeDdsImage turns it into a file in
// memory, and the tests parse that back, patch single header fields with Put32 or cut it short.
// Words and Counting build files without the writer. The same data also goes through WriteDdsImage
// and ReadDdsImage in a temporary folder, so that the memory and file paths must agree. The last
// test covers the mapping between plain and sRGB formats.
DdsImage MakeImage(uint32_t aFormat, uint32_t aWidth, uint32_t aHeight, uint32_t aMips, bool aCube = false)
{
    DdsImage image;
    image.myFormat = aFormat;
    image.myWidth = aWidth;
    image.myHeight = aHeight;
    image.myMipLevels = aMips;
    image.myIsCubeMap = aCube;
    // The six faces of a cube count as six array layers.
    image.myArraySize = aCube ? 6 : 1;
    size_t bytes = 0;
    for (uint32_t face = 0; face < image.myArraySize; ++face)
    {
        // Each side halves, rounding down, and stops at 1: 4x2 goes to 2x1 and then 1x1.
        for (uint32_t mip = 0, w = aWidth, h = aHeight; mip<aMips; ++mip, w = w> 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1)
        {
            // BytesPerElement counts a 4x4 block for compressed formats and a pixel otherwise. A
            // partial block takes up a whole one: BC3 at 5x3 needs 2 x 1 blocks of 16 bytes, so
            // 32.
            bytes += IsBlockCompressed(aFormat) ? ((w + 3) / 4) * ((h + 3) / 4) * BytesPerElement(aFormat)
                                                : w * h * BytesPerElement(aFormat);
        }
    }
    image.myBytes.resize(bytes);
    for (size_t i = 0; i < bytes; ++i)
    {
        // The factor 7 is odd, so values repeat only after 256 bytes and data read from a slightly
        // wrong offset does not match. The pattern starts 1, 8, 15, 22, and the alpha test below
        // relies on those values.
        image.myBytes[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    return image;
}

void Put32(std::vector<uint8_t>& aFile, size_t aOffset, uint32_t aValue)
{
    // Copies the value in the host's byte order, which matches the file on a little-endian
    // machine. The four bytes must lie inside the file, as nothing is checked here. Offsets count
    // from the start of the file, so a header field sits at 4, for the magic, plus its place in
    // the header.
    std::memcpy(aFile.data() + aOffset, &aValue, 4);
}

// 32-bit words as a DDS file stores them, least significant byte first, followed by aData.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> aWords, const std::vector<uint8_t>& aData)
{
    std::vector<uint8_t> bytes;
    for (const uint32_t word : aWords)
    {
        for (int shift = 0; shift < 32; shift += 8)
        {
            // Shifting gives the same byte order on any host: 0x20534444 becomes 44 44 53 20,
            // which reads "DDS ".
            bytes.push_back(static_cast<uint8_t>(word >> shift));
        }
    }
    bytes.insert(bytes.end(), aData.begin(), aData.end());
    return bytes;
}

std::vector<uint8_t> Counting(size_t aCount)
{
    std::vector<uint8_t> bytes(aCount);
    for (size_t i = 0; i < aCount; ++i)
    {
        // Starting at 0x10 keeps zero out of these short runs, so pixels that were left unfilled
        // cannot pass for read ones.
        bytes[i] = static_cast<uint8_t>(0x10 + i);
    }
    return bytes;
}
} // namespace

// Files laid out by hand from the container format, field by field, so a fault that the writer and the reader
// share cannot hide.
TEST(ParseDdsImage, ReadsHandWrittenLegacyAndDx10Headers)
{
    // The 2x1 level takes 8 bytes and the 1x1 level below it 4.
    const std::vector<uint8_t> legacyPixels = Counting(8 + 4);
    const std::vector<uint8_t> legacy = Words(
        {
            0x20534444,                         // "DDS "
            124,                                // header size
            0x1 | 0x2 | 0x4 | 0x8 | 0x1000 | 0x20000, // caps, height, width, pitch, pixel format, mip count
            1,                                  // height
            2,                                  // width
            8,                                  // pitch: 2 pixels of 4 bytes
            0,                                  // depth
            2,                                  // mip levels
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // reserved
            32,                                 // pixel format size
            0x40 | 0x1,                         // RGB with alpha
            0,                                  // no FourCC
            32,                                 // bits per pixel
            0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000, // R, G, B and A masks: B, G, R, A in memory
            0x8 | 0x1000 | 0x400000,            // complex, texture, mip map
            0, 0, 0, 0,                         // caps 2 to 4, reserved
        },
        legacyPixels);
    // Guards the table above: 4 bytes of magic and 124 of header, then the pixels. A word left out
    // or added would shift each later field and make the parse results misleading.
    ASSERT_EQ(legacy.size(), 128u + 12u);

    // 8x4 pixels are two BC7 blocks side by side, 16 bytes each.
    const std::vector<uint8_t> dx10Blocks = Counting(2 * 16);
    const std::vector<uint8_t> dx10 = Words(
        {
            0x20534444,                         // "DDS "
            124,                                // header size
            0x1 | 0x2 | 0x4 | 0x1000 | 0x80000, // caps, height, width, pixel format, linear size
            4,                                  // height
            8,                                  // width
            32,                                 // linear size: two 16-byte blocks
            0,                                  // depth
            1,                                  // mip levels
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // reserved
            32,                                 // pixel format size
            0x4,                                // FourCC
            0x30315844,                         // "DX10"
            0, 0, 0, 0, 0,                      // bit count and masks unused
            0x1000,                             // texture
            0, 0, 0, 0,                         // caps 2 to 4, reserved
            99,                                 // DXGI_FORMAT_BC7_UNORM_SRGB
            3,                                  // 2D texture
            0,                                  // no misc flags: not a cube
            1,                                  // array size
            0,                                  // misc flags 2
        },
        dx10Blocks);
    // The DX10 extension adds five words, 20 bytes, between the 128 bytes of the legacy part and
    // the blocks.
    ASSERT_EQ(dx10.size(), 148u + 32u);

    struct Case
    {
        const char* myName;
        // A reference to one of the vectors above, which therefore have to outlive the cases.
        const std::vector<uint8_t>& myFile;
        uint32_t myFormat;
        uint32_t myWidth;
        uint32_t myHeight;
        uint32_t myMipLevels;
        const std::vector<uint8_t>& myBytes;
        std::vector<DdsSubresource> mySubresources; // offset, width, height, row pitch, slice pitch
    };
    // The legacy header carries no DXGI number, so 87, B8G8R8A8_UNORM, has to be worked out from
    // the masks. For BC7 the row pitch covers a row of blocks: 2 * 16 = 32, and as the image is
    // one block high the slice pitch is the same.
    const Case cases[] = {
        {"legacy BGRA by masks", legacy, 87, 2, 1, 2, legacyPixels, {{0, 2, 1, 8, 8}, {8, 1, 1, 4, 4}}},
        {"DX10 BC7 sRGB", dx10, 99, 8, 4, 1, dx10Blocks, {{0, 8, 4, 32, 32}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.myName);
        DdsImage parsed;
        std::string error;
        ASSERT_TRUE(ParseDdsImage(c.myFile, parsed, error)) << error;
        EXPECT_EQ(parsed.myFormat, c.myFormat);
        EXPECT_EQ(parsed.myWidth, c.myWidth);
        EXPECT_EQ(parsed.myHeight, c.myHeight);
        EXPECT_EQ(parsed.myMipLevels, c.myMipLevels);
        EXPECT_FALSE(parsed.myIsCubeMap);
        EXPECT_EQ(parsed.myArraySize, 1u);
        EXPECT_EQ(parsed.myBytes, c.myBytes);
        // ASSERT, because the loop below indexes both lists by the expected count.
        ASSERT_EQ(parsed.mySubresources.size(), c.mySubresources.size());
        for (size_t i = 0; i < c.mySubresources.size(); ++i)
        {
            const DdsSubresource& actual = parsed.mySubresources[i];
            const DdsSubresource& expected = c.mySubresources[i];
            EXPECT_EQ(actual.myOffset, expected.myOffset) << "level " << i;
            EXPECT_EQ(actual.myWidth, expected.myWidth) << "level " << i;
            EXPECT_EQ(actual.myHeight, expected.myHeight) << "level " << i;
            EXPECT_EQ(actual.myRowPitch, expected.myRowPitch) << "level " << i;
            EXPECT_EQ(actual.mySlicePitch, expected.mySlicePitch) << "level " << i;
        }
    }
}

TEST(ParseDdsImage, ReadsEachLayoutBackAsWritten)
{
    struct Case
    {
        const char* myName;
        DdsImage myImage;
        // Listed in file order, with a cube storing the full mip chain of one face before the next
        // face begins.
        std::vector<uint32_t> myLevelBytes; // slice pitch of each subresource
    };
    // The expected sizes are written out as numbers so that they don't depend on the arithmetic in
    // MakeImage. BC1 at 8x8 has 2 x 2 blocks of 8 bytes, 32 in all; the 4x4, 2x2 and 1x1 levels
    // each still need one block of 8.
    const Case cases[] = {
        {"BGRA8 4x2, 3 mips", MakeImage(DdsFormat::B8G8R8A8_UNORM, 4, 2, 3), {32, 8, 4}},
        {"RGBA8 sRGB via DX10", MakeImage(DdsFormat::R8G8B8A8_UNORM_SRGB, 2, 2, 1), {16}},
        {"BC1 8x8, 4 mips round up to blocks", MakeImage(DdsFormat::BC1_UNORM, 8, 8, 4), {32, 8, 8, 8}},
        {"BC3 5x3", MakeImage(DdsFormat::BC3_UNORM, 5, 3, 1), {32}},
        {"BC7 sRGB", MakeImage(DdsFormat::BC7_UNORM_SRGB, 4, 4, 1), {16}},
        {"float RGBA", MakeImage(DdsFormat::R32G32B32A32_FLOAT, 1, 1, 1), {16}},
        {"cube BGRA8 2x2, 2 mips",
         MakeImage(DdsFormat::B8G8R8A8_UNORM, 2, 2, 2, true),
         {16, 4, 16, 4, 16, 4, 16, 4, 16, 4, 16, 4}},
        {"cube BC1 via DX10", MakeImage(DdsFormat::BC1_UNORM_SRGB, 4, 4, 1, true), {8, 8, 8, 8, 8, 8}},
    };
    // One image every case is also read into, holding the case before: reading reuses its storage.
    DdsImage reused;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.myName);
        DdsImage parsed;
        std::string error;
        ASSERT_TRUE(ParseDdsImage(EncodeDdsImage(c.myImage), parsed, error)) << error;
        // Read from a file, the headers are read first and the pixels straight into the image: the same result.
        Orv::Test::TempFolder folder;
        // The folder is made anew for each case, so the file read here can only be the one just
        // written.
        ASSERT_TRUE(WriteDdsImage(folder.GetPath() / "image.dds", c.myImage));
        DdsImage read;
        ASSERT_TRUE(ReadDdsImage(folder.GetPath() / "image.dds", read, error)) << error;
        EXPECT_EQ(read.myBytes, parsed.myBytes);
        EXPECT_EQ(read.mySubresources.size(), parsed.mySubresources.size());
        // The order of the cases matters for this image: it shrinks from 44 bytes and three levels
        // to 16 bytes and one, grows again, and later turns from a plain texture into a cube.
        // Bytes, levels or flags left from the case before would show in the comparisons.
        ASSERT_TRUE(ReadDdsImage(folder.GetPath() / "image.dds", reused, error)) << error;
        EXPECT_EQ(reused.myBytes, parsed.myBytes);
        EXPECT_EQ(reused.mySubresources.size(), parsed.mySubresources.size());
        EXPECT_EQ(reused.myMipLevels, parsed.myMipLevels);
        EXPECT_EQ(reused.myIsCubeMap, parsed.myIsCubeMap);
        EXPECT_EQ(reused.myArraySize, parsed.myArraySize);
        EXPECT_EQ(parsed.myFormat, c.myImage.myFormat);
        EXPECT_EQ(parsed.myWidth, c.myImage.myWidth);
        EXPECT_EQ(parsed.myHeight, c.myImage.myHeight);
        EXPECT_EQ(parsed.myMipLevels, c.myImage.myMipLevels);
        EXPECT_EQ(parsed.myIsCubeMap, c.myImage.myIsCubeMap);
        EXPECT_EQ(parsed.myArraySize, c.myImage.myArraySize);
        EXPECT_EQ(parsed.myBytes, c.myImage.myBytes);
        ASSERT_EQ(parsed.mySubresources.size(), c.myLevelBytes.size());
        // Levels lie end to end without padding, so each one starts where the sizes before it add
        // up to. In the 2x2 cube the offsets run 0, 16, 20, 36 and so on.
        size_t offset = 0;
        for (size_t i = 0; i < c.myLevelBytes.size(); ++i)
        {
            EXPECT_EQ(parsed.mySubresources[i].myOffset, offset);
            EXPECT_EQ(parsed.mySubresources[i].mySlicePitch, c.myLevelBytes[i]);
            offset += c.myLevelBytes[i];
        }
    }
}

TEST(ParseDdsImage, OpaqueMaskFormatGainsAlphaAndZeroMipCountMeansOne)
{
    // Two pixels of 4 bytes. Both edits below fall in the legacy header, which the writer uses for
    // this format.
    std::vector<uint8_t> file = EncodeDdsImage(MakeImage(DdsFormat::B8G8R8A8_UNORM, 2, 1, 1));
    Put32(file, 4 + 24, 0);    // mip count 0
    Put32(file, 4 + 76, 0x40); // DDPF_RGB without alpha pixels: BGRX
    DdsImage parsed;
    std::string error;
    ASSERT_TRUE(ParseDdsImage(file, parsed, error)) << error;
    EXPECT_EQ(parsed.myFormat, DdsFormat::B8G8R8A8_UNORM);
    EXPECT_EQ(parsed.myMipLevels, 1u);
    // MakeImage put 22 and 50 in these two alpha bytes, so 0xff can only have come from the
    // parser.
    EXPECT_EQ(parsed.myBytes[3], 0xff);
    EXPECT_EQ(parsed.myBytes[7], 0xff);
    // The first blue byte keeps its pattern value: only alpha is filled in.
    EXPECT_EQ(parsed.myBytes[0], 1);
}

TEST(ParseDdsImage, RefusesBrokenAndUnsupportedFiles)
{
    // Both start out valid, so each case made from them is broken by its edit or cut. The first
    // has 64 + 16 + 4 bytes of pixels after its 128-byte header and the second uses the DX10
    // extension, which begins at byte 128.
    const std::vector<uint8_t> good = EncodeDdsImage(MakeImage(DdsFormat::B8G8R8A8_UNORM, 4, 4, 3));
    const std::vector<uint8_t> goodDx10 = EncodeDdsImage(MakeImage(DdsFormat::BC7_UNORM, 4, 4, 1));
    struct Case
    {
        const char* myName;
        std::vector<uint8_t> myFile;
    };
    std::vector<Case> cases;
    // Takes the file by value, so an edit changes a copy and the good file stays good for the next
    // case. Calls can be nested for two edits.
    auto edited = [](std::vector<uint8_t> aFile, size_t aOffset, uint32_t aValue) {
        Put32(aFile, aOffset, aValue);
        return aFile;
    };
    cases.push_back({"empty", {}});
    cases.push_back({"magic only", {'D', 'D', 'S', ' '}});
    cases.push_back({"bad magic", edited(good, 0, 0x12345678)});
    cases.push_back({"bad header size", edited(good, 4, 100)});
    // One byte short, the smallest shortage the size check has to notice.
    cases.push_back({"truncated pixels", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    // Ends 12 bytes into the 20-byte extension, after a complete legacy header.
    cases.push_back({"truncated DX10 header", std::vector<uint8_t>(goodDx10.begin(), goodDx10.begin() + 140)});
    cases.push_back({"huge width", edited(good, 4 + 12, 0x7fffffff)});
    cases.push_back({"side over 16384", edited(edited(good, 4 + 12, 16385), 4 + 24, 1)});
    cases.push_back({"zero height", edited(good, 4 + 8, 0)});
    // A 4x4 image goes 4, 2, 1, so three levels are the most it can have.
    cases.push_back({"more mips than log2 + 1", edited(good, 4 + 24, 4)});
    cases.push_back({"24-bit RGB", edited(good, 4 + 84, 24)});
    // The flags must change as well, since the good file describes its pixels by masks and its
    // FourCC would not count otherwise. The code spells "ABCD".
    cases.push_back({"unknown FourCC", edited(edited(good, 4 + 76, 0x4), 4 + 80, 0x44434241)});
    cases.push_back({"unsupported DXGI format", edited(goodDx10, 128, 45)});
    // The array size is the fourth word of the extension. The format is the first and the
    // dimension, changed in the next case, the second, where 3 would mean a 2D texture.
    cases.push_back({"texture array", edited(goodDx10, 128 + 12, 2)});
    cases.push_back({"1D texture", edited(goodDx10, 128 + 4, 2)});
    cases.push_back({"volume", edited(good, 4 + 108, 0x200000)});
    // The cube flag with only the positive X face, where a full cube sets all six face bits.
    cases.push_back({"partial cube", edited(good, 4 + 108, 0x200 | 0x400)});
    // 16384 x 16384 x 16 bytes is 2^32: a 32-bit pitch wraps to 0 and the missing pixels would pass unnoticed.
    DdsImage huge = MakeImage(DdsFormat::R32G32B32A32_FLOAT, 1, 1, 1);
    // The size is set after MakeImage ran on a 1x1 image, so the pattern for 4 GiB is never
    // allocated; the encoded file claims the size but carries no pixels.
    huge.myWidth = huge.myHeight = 16384;
    huge.myBytes.clear();
    cases.push_back({"float level of 4 GiB without its pixels", EncodeDdsImage(huge)});
    Orv::Test::TempFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.myName);
        DdsImage parsed;
        std::string error;
        EXPECT_FALSE(ParseDdsImage(c.myFile, parsed, error));
        EXPECT_FALSE(error.empty());
        // A refusal must not leave partly read pixels behind.
        EXPECT_TRUE(parsed.myBytes.empty());
        // The file reader refuses the same files, and leaves an image that held a good one empty.
        const std::filesystem::path goodFile = folder.Write("good.dds", std::string(good.begin(), good.end()));
        // Puts real pixels and levels into the image, so the empty checks after the next read
        // prove that the refusal cleared them.
        ASSERT_TRUE(ReadDdsImage(goodFile, parsed, error)) << error;
        const std::filesystem::path file = folder.Write("broken.dds", std::string(c.myFile.begin(), c.myFile.end()));
        // Without this the message check below could pass on text left by the parse above.
        error.clear();
        EXPECT_FALSE(ReadDdsImage(file, parsed, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(parsed.myBytes.empty());
        EXPECT_TRUE(parsed.mySubresources.empty());
        EXPECT_EQ(parsed.myWidth, 0u);
    }
    std::string error;
    DdsImage missing;
    EXPECT_FALSE(ReadDdsImage(folder.GetPath() / "missing.dds", missing, error));
    // Opening a path that exists but isn't a regular file must also end in a plain false.
    EXPECT_FALSE(ReadDdsImage(folder.GetPath(), missing, error)) << "a folder";
}

TEST(ApplySrgbFlags, ForceMapsToTheSrgbTwinAndIgnoreMapsBack)
{
    struct Case
    {
        uint32_t myFormat;
        unsigned int myFlags;
        uint32_t myExpected;
    };
    // BC4 has no sRGB counterpart in DXGI, so forcing leaves it as it is. With no flag set, both
    // an sRGB and a plain format come back unchanged.
    const Case cases[] = {
        {DdsFormat::R8G8B8A8_UNORM, DDS_SRGB_FORCE, DdsFormat::R8G8B8A8_UNORM_SRGB},
        {DdsFormat::B8G8R8A8_UNORM, DDS_SRGB_FORCE, DdsFormat::B8G8R8A8_UNORM_SRGB},
        {DdsFormat::BC1_UNORM, DDS_SRGB_FORCE, DdsFormat::BC1_UNORM_SRGB},
        {DdsFormat::BC7_UNORM, DDS_SRGB_FORCE, DdsFormat::BC7_UNORM_SRGB},
        {DdsFormat::BC4_UNORM, DDS_SRGB_FORCE, DdsFormat::BC4_UNORM},
        {DdsFormat::BC3_UNORM_SRGB, DDS_SRGB_IGNORE, DdsFormat::BC3_UNORM},
        {DdsFormat::R8G8B8A8_UNORM_SRGB, DDS_SRGB_IGNORE, DdsFormat::R8G8B8A8_UNORM},
        {DdsFormat::R8G8B8A8_UNORM_SRGB, 0, DdsFormat::R8G8B8A8_UNORM_SRGB},
        {DdsFormat::B8G8R8A8_UNORM, 0, DdsFormat::B8G8R8A8_UNORM},
    };
    for (const Case& c : cases)
    {
        // Formats are plain integers here, so the failure text adds the input format and flags to
        // tell the cases apart.
        EXPECT_EQ(ApplySrgbFlags(c.myFormat, c.myFlags), c.myExpected) << c.myFormat << " flags " << c.myFlags;
    }
}
