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
    for (const auto& file : {tga, png, garbage, std::vector<uint8_t>{}})
    {
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(DecodeImage(file, 0, image, error));
        EXPECT_TRUE(image.myPixels.empty());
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
