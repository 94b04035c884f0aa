// Image decoding: the accepted formats decode to RGBA, everything else is refused by its magic bytes.
#include "DirectXTex/ImageFile.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

using namespace DirectX;

namespace
{
// Red, green / blue, half-transparent white.
const std::vector<uint8_t> PIXELS = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

std::vector<uint8_t> Encode(int (*aWriter)(stbi_write_func*, void*, int, int, int, const void*), int aW, int aH,
                            const std::vector<uint8_t>& aPixels)
{
    std::vector<uint8_t> out;
    aWriter(
        [](void* aContext, void* aData, int aSize) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(aContext);
            bytes->insert(bytes->end(), static_cast<uint8_t*>(aData), static_cast<uint8_t*>(aData) + aSize);
        },
        &out, aW, aH, 4, aPixels.data());
    return out;
}

int WritePng(stbi_write_func* aFunc, void* aContext, int aW, int aH, int aComp, const void* aData)
{
    return stbi_write_png_to_func(aFunc, aContext, aW, aH, aComp, aData, aW * aComp);
}
} // namespace

TEST(DecodeImage, DecodesPngAndBmpToRgba)
{
    for (auto writer : {&WritePng, &stbi_write_bmp_to_func})
    {
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(DecodeImage(Encode(writer, 2, 2, PIXELS), 0, image, error)) << error;
        EXPECT_EQ(image.myWidth, 2u);
        EXPECT_EQ(image.myHeight, 2u);
        EXPECT_EQ(image.myPixels, PIXELS);
    }
}

TEST(DecodeImage, RefusesTargaAndBrokenData)
{
    std::vector<uint8_t> tga = Encode(&stbi_write_tga_to_func, 2, 2, PIXELS);
    std::vector<uint8_t> png = Encode(&WritePng, 2, 2, PIXELS);
    png.resize(png.size() / 2);
    const std::vector<uint8_t> garbage = {'B', 'M', 1, 2, 3};
    // A fuzzed 3 x 2 PNG whose data ends early, a failure stb gives no reason for.
    std::vector<uint8_t> fuzzed = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d, 'I', 'H', 'D', 'R', 0, 0, 0,
                                   3, 0, 0, 0, 2, 8, 2, 0, 0, 0, 0x2c, 0x16, 0xf1, 0x4d, 0, 0, 0, 0x18, 'I', 'D', 'A',
                                   'T', 0x78, 0x5e, 0x63, 0x64, 0x60, 0x60, 0xd0, 0x60, 0x10, 0x01, 0x22, 0x16, 0x06,
                                   0x0d, 0x11, 0x06, 0x06, 0x10, 0x02, 0x00, 0x08, 0xfc};
    fuzzed.resize(172, 0);
    fuzzed.insert(fuzzed.end(), {0xe2, 0xa1, 0xbd, 0xf2, 0x4a, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82});
    for (const auto& file : {tga, png, garbage, fuzzed, std::vector<uint8_t>{}})
    {
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(DecodeImage(file, 0, image, error));
        EXPECT_TRUE(image.myPixels.empty());
        EXPECT_FALSE(error.empty()); // a refusal always says why
    }
}

TEST(DecodeImage, ScalesDownPastTheSizeLimit)
{
    const std::vector<uint8_t> wide(8 * 2 * 4, 200);
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(DecodeImage(Encode(&WritePng, 8, 2, wide), 4, image, error)) << error;
    EXPECT_EQ(image.myWidth, 4u);
    EXPECT_EQ(image.myHeight, 1u);
    EXPECT_EQ(image.myPixels.size(), 16u);
    EXPECT_NEAR(image.myPixels[0], 200, 1);
}

namespace
{
std::vector<uint8_t> FromHex(std::string_view aHex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < aHex.size(); i += 2)
    {
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(aHex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

void Put32Le(std::vector<uint8_t>& aFile, size_t aOffset, uint32_t aValue)
{
    for (size_t i = 0; i < 4; ++i)
    {
        aFile[aOffset + i] = static_cast<uint8_t>(aValue >> (8 * i));
    }
}
} // namespace

// Headers that claim huge images are refused from their size alone: decoding them took minutes or gigabytes.
TEST(DecodeImage, RefusesWhatCannotBecomeATextureBeforeDecoding)
{
    // A 24-bit 5 x 16318467 header: decoding it from zeros took four minutes.
    const std::vector<uint8_t> tall =
        FromHex("424d36000000000000003600000028000000050000000300f90001001800000000000000000000000000000000000000000000000000");
    // A 32-bit 16384 x 16384 header: 2 GB to decode and copy for 54 bytes of file.
    const std::vector<uint8_t> square =
        FromHex("424d36000000000000003600000028000000004000000040000001002000000000000000000000000000000000000000000000000000");
    std::vector<uint8_t> wider = square;
    Put32Le(wider, 18, 16385); // one pixel more than the largest texture
    // A JPEG whose Huffman table claims 472 codes, which would overrun stb's table of 257.
    const std::vector<uint8_t> jpeg = FromHex("ffd8ffc4000f00ffd9");
    // A PNG whose second chunk claims a gigabyte that the file does not hold.
    std::vector<uint8_t> png = Encode(&WritePng, 2, 2, PIXELS);
    Put32Le(png, 33, 0x00000040);
    // A PNG of 2 x 2 whose header now claims 16384 x 8192, in a file of under a hundred bytes.
    std::vector<uint8_t> bomb = Encode(&WritePng, 2, 2, PIXELS);
    bomb[18] = 0x40;
    bomb[19] = 0x00;
    bomb[22] = 0x20;
    bomb[23] = 0x00;
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        size_t maxSize;
        std::string error;
    };
    const Case cases[] = {
        {"5 x 16318467 BMP without pixels", tall, 16384, "the file is too short for an image of 5 x 16318467 pixels"},
        {"1 x 32 PNG scaled to fit 16", Encode(&WritePng, 1, 32, std::vector<uint8_t>(128, 9)), 16,
         "an image of 1 x 32 pixels loses a side when scaled to fit 16"},
        // Scaling 4 x 32770 to 16384 rows took a second natively and fifteen under the fuzzer's instrumentation.
        {"4 x 33 PNG scaled to fit 16", Encode(&WritePng, 4, 33, std::vector<uint8_t>(528, 9)), 16,
         "an image of 4 x 33 pixels is more than twice the size it would be scaled to fit, 16"},
        {"16384 x 16384 BMP without pixels", square, 16384, "the file is too short for an image of 16384 x 16384 pixels"},
        {"BMP wider than the largest texture", wider, 0, "an image of 16385 x 16384 pixels is larger than the largest texture"},
        {"JPEG Huffman table of 472 codes", jpeg, 0, "a JPEG Huffman table holds more than 256 codes"},
        {"PNG chunk past the end", png, 0, "a PNG chunk runs past the end of the file"},
        {"PNG claiming 16384 x 8192", bomb, 0, "the file is too short for an image of 16384 x 8192 pixels"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(DecodeImage(c.file, c.maxSize, image, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(image.myPixels.empty());
    }
}
