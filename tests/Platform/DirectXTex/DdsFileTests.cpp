// DDS parsing: every supported layout against its bytes, and broken files against a clean refusal.
#include "DirectXTex/DdsFile.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace DirectX;

namespace
{
DdsImage MakeImage(uint32_t aFormat, uint32_t aWidth, uint32_t aHeight, uint32_t aMips, bool aCube = false)
{
    DdsImage image;
    image.myFormat = aFormat;
    image.myWidth = aWidth;
    image.myHeight = aHeight;
    image.myMipLevels = aMips;
    image.myIsCubeMap = aCube;
    image.myArraySize = aCube ? 6 : 1;
    size_t bytes = 0;
    for (uint32_t face = 0; face < image.myArraySize; ++face)
    {
        for (uint32_t mip = 0, w = aWidth, h = aHeight; mip<aMips; ++mip, w = w> 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1)
        {
            bytes += IsBlockCompressed(aFormat) ? ((w + 3) / 4) * ((h + 3) / 4) * BytesPerElement(aFormat)
                                                : w * h * BytesPerElement(aFormat);
        }
    }
    image.myBytes.resize(bytes);
    for (size_t i = 0; i < bytes; ++i)
    {
        image.myBytes[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    return image;
}

void Put32(std::vector<uint8_t>& aFile, size_t aOffset, uint32_t aValue)
{
    std::memcpy(aFile.data() + aOffset, &aValue, 4);
}
} // namespace

TEST(ParseDdsImage, ReadsEachLayoutBackAsWritten)
{
    struct Case
    {
        const char* myName;
        DdsImage myImage;
        std::vector<uint32_t> myLevelBytes; // slice pitch of each subresource
    };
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
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.myName);
        DdsImage parsed;
        std::string error;
        ASSERT_TRUE(ParseDdsImage(EncodeDdsImage(c.myImage), parsed, error)) << error;
        EXPECT_EQ(parsed.myFormat, c.myImage.myFormat);
        EXPECT_EQ(parsed.myWidth, c.myImage.myWidth);
        EXPECT_EQ(parsed.myHeight, c.myImage.myHeight);
        EXPECT_EQ(parsed.myMipLevels, c.myImage.myMipLevels);
        EXPECT_EQ(parsed.myIsCubeMap, c.myImage.myIsCubeMap);
        EXPECT_EQ(parsed.myArraySize, c.myImage.myArraySize);
        EXPECT_EQ(parsed.myBytes, c.myImage.myBytes);
        ASSERT_EQ(parsed.mySubresources.size(), c.myLevelBytes.size());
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
    std::vector<uint8_t> file = EncodeDdsImage(MakeImage(DdsFormat::B8G8R8A8_UNORM, 2, 1, 1));
    Put32(file, 4 + 24, 0);    // mip count 0
    Put32(file, 4 + 76, 0x40); // DDPF_RGB without alpha pixels: BGRX
    DdsImage parsed;
    std::string error;
    ASSERT_TRUE(ParseDdsImage(file, parsed, error)) << error;
    EXPECT_EQ(parsed.myFormat, DdsFormat::B8G8R8A8_UNORM);
    EXPECT_EQ(parsed.myMipLevels, 1u);
    EXPECT_EQ(parsed.myBytes[3], 0xff);
    EXPECT_EQ(parsed.myBytes[7], 0xff);
    EXPECT_EQ(parsed.myBytes[0], 1);
}

TEST(ParseDdsImage, RefusesBrokenAndUnsupportedFiles)
{
    const std::vector<uint8_t> good = EncodeDdsImage(MakeImage(DdsFormat::B8G8R8A8_UNORM, 4, 4, 3));
    const std::vector<uint8_t> goodDx10 = EncodeDdsImage(MakeImage(DdsFormat::BC7_UNORM, 4, 4, 1));
    struct Case
    {
        const char* myName;
        std::vector<uint8_t> myFile;
    };
    std::vector<Case> cases;
    auto edited = [](std::vector<uint8_t> aFile, size_t aOffset, uint32_t aValue) {
        Put32(aFile, aOffset, aValue);
        return aFile;
    };
    cases.push_back({"empty", {}});
    cases.push_back({"magic only", {'D', 'D', 'S', ' '}});
    cases.push_back({"bad magic", edited(good, 0, 0x12345678)});
    cases.push_back({"bad header size", edited(good, 4, 100)});
    cases.push_back({"truncated pixels", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    cases.push_back({"truncated DX10 header", std::vector<uint8_t>(goodDx10.begin(), goodDx10.begin() + 140)});
    cases.push_back({"huge width", edited(good, 4 + 12, 0x7fffffff)});
    cases.push_back({"side over 16384", edited(edited(good, 4 + 12, 16385), 4 + 24, 1)});
    cases.push_back({"zero height", edited(good, 4 + 8, 0)});
    cases.push_back({"more mips than log2 + 1", edited(good, 4 + 24, 4)});
    cases.push_back({"24-bit RGB", edited(good, 4 + 84, 24)});
    cases.push_back({"unknown FourCC", edited(edited(good, 4 + 76, 0x4), 4 + 80, 0x44434241)});
    cases.push_back({"unsupported DXGI format", edited(goodDx10, 128, 45)});
    cases.push_back({"texture array", edited(goodDx10, 128 + 12, 2)});
    cases.push_back({"1D texture", edited(goodDx10, 128 + 4, 2)});
    cases.push_back({"volume", edited(good, 4 + 108, 0x200000)});
    cases.push_back({"partial cube", edited(good, 4 + 108, 0x200 | 0x400)});
    // 16384 x 16384 x 16 bytes is 2^32: a 32-bit pitch wraps to 0 and the missing pixels would pass unnoticed.
    DdsImage huge = MakeImage(DdsFormat::R32G32B32A32_FLOAT, 1, 1, 1);
    huge.myWidth = huge.myHeight = 16384;
    huge.myBytes.clear();
    cases.push_back({"float level of 4 GiB without its pixels", EncodeDdsImage(huge)});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.myName);
        DdsImage parsed;
        std::string error;
        EXPECT_FALSE(ParseDdsImage(c.myFile, parsed, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(parsed.myBytes.empty());
    }
}

TEST(ApplySrgbFlags, ForceMapsToTheSrgbTwinAndIgnoreMapsBack)
{
    struct Case
    {
        uint32_t myFormat;
        unsigned int myFlags;
        uint32_t myExpected;
    };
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
        EXPECT_EQ(ApplySrgbFlags(c.myFormat, c.myFlags), c.myExpected) << c.myFormat << " flags " << c.myFlags;
    }
}
