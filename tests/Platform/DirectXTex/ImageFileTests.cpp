// Image decoding: the accepted formats decode to RGBA, everything else is refused by its magic bytes.
#include "DirectXTex/ImageFile.h"

#include <algorithm>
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

int WriteJpeg(stbi_write_func* aFunc, void* aContext, int aW, int aH, int aComp, const void* aData)
{
    return stbi_write_jpg_to_func(aFunc, aContext, aW, aH, aComp, aData, 90);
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
    std::vector<uint8_t> fuzzed = {0x89, 'P',  'N',  'G',  0x0d, 0x0a, 0x1a, 0x0a, 0,    0,    0,    0x0d, 'I',
                                   'H',  'D',  'R',  0,    0,    0,    3,    0,    0,    0,    2,    8,    2,
                                   0,    0,    0,    0x2c, 0x16, 0xf1, 0x4d, 0,    0,    0,    0x18, 'I',  'D',
                                   'A',  'T',  0x78, 0x5e, 0x63, 0x64, 0x60, 0x60, 0xd0, 0x60, 0x10, 0x01, 0x22,
                                   0x16, 0x06, 0x0d, 0x11, 0x06, 0x06, 0x10, 0x02, 0x00, 0x08, 0xfc};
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
    const std::vector<uint8_t> tall = FromHex(
        "424d36000000000000003600000028000000050000000300f90001001800000000000000000000000000000000000000000000000000");
    // A 32-bit 16384 x 16384 header: 2 GB to decode and copy for 54 bytes of file.
    const std::vector<uint8_t> square = FromHex(
        "424d36000000000000003600000028000000004000000040000001002000000000000000000000000000000000000000000000000000");
    std::vector<uint8_t> wider = square;
    Put32Le(wider, 18, 16385); // one pixel more than the largest texture
    // A JPEG whose Huffman table claims 472 codes, which would overrun stb's table of 257.
    const std::vector<uint8_t> jpeg = FromHex("ffd8ffc4000f00ffd9");
    // A JPEG whose scan decodes its first component with AC table 2, which the file never defines (it defines 0
    // and 1): stb would read the table's uninitialised memory and index outside it.
    const std::vector<uint8_t> goodJpeg = Encode(&WriteJpeg, 2, 2, PIXELS);
    {
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(DecodeImage(goodJpeg, 0, image, error)) << error;
    }
    std::vector<uint8_t> undefinedTable = goodJpeg;
    const uint8_t startOfScan[] = {0xff, 0xda};
    const auto scan =
        std::search(undefinedTable.begin(), undefinedTable.end(), std::begin(startOfScan), std::end(startOfScan));
    ASSERT_NE(scan, undefinedTable.end());
    scan[6] = 0x02; // marker, length, count, first component id, then its table selectors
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
        // Scaling a side takes time in the product of its lengths before and after, however short the other.
        {"16388 x 2 PNG scaled to fit 16384", Encode(&WritePng, 16388, 2, std::vector<uint8_t>(16388 * 2 * 4, 9)),
         16384, "an image of 16388 x 2 pixels takes too long to scale to fit 16384"},
        {"16384 x 16384 BMP without pixels", square, 16384,
         "the file is too short for an image of 16384 x 16384 pixels"},
        {"BMP wider than the largest texture", wider, 0,
         "an image of 16385 x 16384 pixels is larger than the largest texture"},
        {"JPEG Huffman table of 472 codes", jpeg, 0, "a JPEG Huffman table holds more than 256 codes"},
        {"JPEG scan naming an undefined table", undefinedTable, 0,
         "a JPEG scan uses a Huffman table the file does not define"},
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

namespace
{
// A GIF of one colour (red) on a logical screen of aScreenWidth x aScreenHeight, with one frame of aFrameWidth x
// aFrameHeight at the top left, its codes as densely packed as the format allows (each names the string before it
// and one more pixel), and comment bytes until the file holds at least aMinimumSize bytes.
std::vector<uint8_t> UniformGif(uint16_t aScreenWidth, uint16_t aScreenHeight, uint16_t aFrameWidth,
                                uint16_t aFrameHeight, size_t aMinimumSize = 0)
{
    std::vector<uint8_t> file = {'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&](uint16_t aValue) {
        file.push_back(static_cast<uint8_t>(aValue));
        file.push_back(static_cast<uint8_t>(aValue >> 8));
    };
    put16(aScreenWidth);
    put16(aScreenHeight);
    file.insert(file.end(), {0x80, 0, 0, 0, 0, 0, 255, 0, 0}); // a global table of black and red
    auto putBlocks = [&](const std::vector<uint8_t>& aBytes) {
        for (size_t at = 0; at < aBytes.size(); at += 255)
        {
            const size_t length = std::min<size_t>(255, aBytes.size() - at);
            file.push_back(static_cast<uint8_t>(length));
            file.insert(file.end(), aBytes.begin() + static_cast<std::ptrdiff_t>(at),
                        aBytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        }
        file.push_back(0);
    };

    file.push_back(0x2c);
    put16(0);
    put16(0);
    put16(aFrameWidth);
    put16(aFrameHeight);
    file.push_back(0);
    constexpr int MIN_CODE_SIZE = 2;
    constexpr int CLEAR = 1 << MIN_CODE_SIZE;
    file.push_back(MIN_CODE_SIZE);
    std::vector<uint8_t> codes;
    uint32_t bits = 0;
    int bitCount = 0;
    int codeSize = MIN_CODE_SIZE + 1;
    auto emit = [&](int aCode) {
        bits |= static_cast<uint32_t>(aCode) << bitCount;
        for (bitCount += codeSize; bitCount >= 8; bitCount -= 8, bits >>= 8)
        {
            codes.push_back(static_cast<uint8_t>(bits));
        }
    };
    const uint64_t framePixels = uint64_t{aFrameWidth} * aFrameHeight;
    uint64_t written = 0;
    while (written < framePixels)
    {
        emit(CLEAR);
        codeSize = MIN_CODE_SIZE + 1;
        int next = CLEAR + 2; // the next table entry
        emit(1);              // one red pixel
        uint64_t length = 1;
        written += length;
        while (written < framePixels && next < 4096)
        {
            emit(next++); // the string before and its first pixel again
            written += ++length;
            if ((next & ((1 << codeSize) - 1)) == 0 && next <= 0xfff)
            {
                ++codeSize;
            }
        }
    }
    emit(CLEAR + 1);
    if (bitCount > 0)
    {
        codes.push_back(static_cast<uint8_t>(bits));
    }
    putBlocks(codes);
    if (file.size() + 4 < aMinimumSize)
    {
        file.insert(file.end(), {0x21, 0xfe});
        putBlocks(std::vector<uint8_t>(aMinimumSize - file.size() - 3, 'x'));
    }
    file.push_back(0x3b);
    return file;
}
} // namespace

// stb reserves and clears 9 bytes for each pixel of a GIF's logical screen before it reads a frame: a small file
// claiming a large screen is refused first, at what the format can pack, not at what other formats can.
TEST(DecodeImage, RefusesAGifScreenItsFileCannotFillBeforeDecoding)
{
    // Densely packed frames that fill their screen decode.
    for (const auto& [width, height] : {std::pair<uint16_t, uint16_t>{3, 2}, {1024, 2048}})
    {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const std::vector<uint8_t> gif = UniformGif(width, height, width, height);
        DecodedImage image;
        std::string error;
        ASSERT_TRUE(DecodeImage(gif, 16384, image, error)) << error;
        ASSERT_EQ(image.myWidth, width);
        ASSERT_EQ(image.myHeight, height);
        const size_t last = image.myPixels.size() - 4;
        EXPECT_EQ(std::vector<uint8_t>(image.myPixels.begin(), image.myPixels.begin() + 4),
                  (std::vector<uint8_t>{255, 0, 0, 255}));
        EXPECT_EQ(
            std::vector<uint8_t>(image.myPixels.begin() + static_cast<std::ptrdiff_t>(last), image.myPixels.end()),
            (std::vector<uint8_t>{255, 0, 0, 255}));
    }

    // A frame of one pixel on a screen of 4096 pixels for each byte of the file: the rest of the screen is clear.
    const std::vector<uint8_t> atTheLimit = UniformGif(1024, 256, 1, 1, 64);
    ASSERT_EQ(atTheLimit.size(), 64u);
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(DecodeImage(atTheLimit, 16384, image, error)) << error;
    EXPECT_EQ(image.myWidth, 1024u);
    EXPECT_EQ(std::vector<uint8_t>(image.myPixels.begin() + 4, image.myPixels.begin() + 8),
              (std::vector<uint8_t>{0, 0, 0, 0}));

    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        std::string error;
    };
    const Case cases[] = {
        {"one row more", UniformGif(1024, 257, 1, 1, 64), "the file is too short for an image of 1024 x 257 pixels"},
        // 2.4 GB to reserve and clear for 16 KiB of file; within the largest texture, and within what a PNG packs.
        {"16384 x 16384 in 16 KiB", UniformGif(16384, 16384, 1, 1, 16384),
         "the file is too short for an image of 16384 x 16384 pixels"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DecodedImage refused;
        std::string reason;
        EXPECT_FALSE(DecodeImage(c.file, 16384, refused, reason));
        EXPECT_EQ(reason, c.error);
        EXPECT_TRUE(refused.myPixels.empty());
    }
}
