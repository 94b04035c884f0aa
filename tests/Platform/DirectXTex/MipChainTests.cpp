// The CPU mip chain: worked examples of the box and of linear-light averaging, and whole chains against the mips
// the device's GenerateMips makes for the same picture loaded as an image file (what the game did before its
// pictures were written with their mips).
#include "DirectXTex/MipChain.h"

#include "DeviceTest.h"

#include "DirectXTex/TextureFileLoaders.h"
#include "support/TempFolder.h"

#include "D3D11/D3D11TestSeams.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>
#include <random>

using namespace DirectX;

namespace
{
std::vector<uint8_t> Level(const DdsImage& aImage, uint32_t aMip)
{
    size_t offset = 0;
    uint32_t width = aImage.myWidth;
    uint32_t height = aImage.myHeight;
    for (uint32_t mip = 0; mip < aMip; ++mip)
    {
        offset += size_t{width} * height * 4;
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
    }
    const auto begin = aImage.myBytes.begin() + static_cast<std::ptrdiff_t>(offset);
    return std::vector<uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(size_t{width} * height * 4));
}

// Pictures of the kinds the game draws: noise (the worst case for any filter), smooth ramps, and a sprite, an
// opaque blob with a hard edge on transparent black.
std::vector<uint8_t> Picture(const std::string& aKind, uint32_t aWidth, uint32_t aHeight)
{
    std::vector<uint8_t> pixels(size_t{aWidth} * aHeight * 4);
    std::mt19937 random(7);
    for (uint32_t y = 0; y < aHeight; ++y)
    {
        for (uint32_t x = 0; x < aWidth; ++x)
        {
            uint8_t* pixel = &pixels[(size_t{y} * aWidth + x) * 4];
            if (aKind == "noise")
            {
                for (int c = 0; c < 4; ++c)
                {
                    pixel[c] = static_cast<uint8_t>(random() & 0xff);
                }
            }
            else if (aKind == "ramp")
            {
                pixel[0] = static_cast<uint8_t>(255 * x / std::max(1u, aWidth - 1));
                pixel[1] = static_cast<uint8_t>(255 * y / std::max(1u, aHeight - 1));
                pixel[2] = static_cast<uint8_t>((x * 7 + y * 3) % 256);
                pixel[3] = 255;
            }
            else
            {
                const float dx = (x + 0.5f) / aWidth - 0.5f;
                const float dy = (y + 0.5f) / aHeight - 0.4f;
                const bool inside = dx * dx + dy * dy < 0.1f;
                pixel[0] = inside ? 230 : 0;
                pixel[1] = inside ? static_cast<uint8_t>(60 + y % 100) : 0;
                pixel[2] = inside ? 40 : 0;
                pixel[3] = inside ? 255 : 0;
            }
        }
    }
    return pixels;
}

class MipChainDeviceTest : public DeviceTest
{
protected:

    // Every level the device generates for the picture written as a PNG and loaded through the image loader.
    std::vector<std::vector<uint8_t>> DeviceLevels(const std::vector<uint8_t>& aPixels, uint32_t aWidth,
                                                   uint32_t aHeight, bool aSrgb)
    {
        const std::filesystem::path png = myFolder.GetPath() / "picture.png";
        EXPECT_TRUE(stbi_write_png(png.c_str(), static_cast<int>(aWidth), static_cast<int>(aHeight), 4, aPixels.data(),
                                   static_cast<int>(aWidth * 4)));
        ID3D11ShaderResourceView* view = nullptr;
        EXPECT_EQ(CreateWICTextureFromFileEx(myDevice, myContext, png.wstring().c_str(), 0, D3D11_USAGE_DEFAULT,
                                             D3D11_BIND_SHADER_RESOURCE, 0, 0,
                                             aSrgb ? WIC_LOADER_FORCE_SRGB : WIC_LOADER_DEFAULT, nullptr, &view),
                  S_OK);
        std::vector<std::vector<uint8_t>> levels;
        if (view == nullptr)
        {
            return levels;
        }
        ID3D11Resource* resource = nullptr;
        view->GetResource(&resource);
        D3D11_TEXTURE2D_DESC desc{};
        static_cast<ID3D11Texture2D*>(resource)->GetDesc(&desc);
        for (UINT mip = 0; mip < desc.MipLevels; ++mip)
        {
            levels.push_back(D3D11Test::ReadTexture(static_cast<ID3D11Texture2D*>(resource), mip));
        }
        resource->Release();
        view->Release();
        return levels;
    }

    Orv::Test::TempFolder myFolder;
};
} // namespace

TEST(MipChain, WorkedExamples)
{
    // Red, black, black, black averaged as light: a quarter of full red is 0.25 linear, sRGB byte 137 (64 if the
    // bytes were averaged); alpha 255, 0, 255, 0 averages to 128 either way.
    const std::vector<uint8_t> square = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0};
    EXPECT_EQ(HalveLevel(square, 2, 2, true), (std::vector<uint8_t>{137, 0, 0, 128}));
    EXPECT_EQ(HalveLevel(square, 2, 2, false), (std::vector<uint8_t>{64, 0, 0, 128}));
    // Odd sides are sampled at the smaller pixels' centres: three into one takes the middle pixel; five into two
    // samples at 0.75 and 3.25, a quarter of one pixel and three quarters of the next.
    const std::vector<uint8_t> row = {0, 30, 0, 255, 90, 30, 0, 255, 255, 30, 0, 255};
    EXPECT_EQ(HalveLevel(row, 3, 1, false), (std::vector<uint8_t>{90, 30, 0, 255}));
    const std::vector<uint8_t> five = {0, 0, 0, 0, 20, 0, 0, 0, 40, 0, 0, 0, 60, 0, 0, 0, 80, 0, 0, 0};
    EXPECT_EQ(HalveLevel(five, 5, 1, false), (std::vector<uint8_t>{15, 0, 0, 0, 65, 0, 0, 0}));

    const DdsImage chain = MakeMipChain(Picture("ramp", 12, 5), 12, 5, true);
    EXPECT_EQ(chain.myFormat, DdsFormat::R8G8B8A8_UNORM_SRGB);
    EXPECT_EQ(chain.myMipLevels, 4u); // 12 x 5, 6 x 2, 3 x 1, 1 x 1
    EXPECT_EQ(chain.myBytes.size(), (12u * 5 + 6 * 2 + 3 + 1) * 4);
    EXPECT_EQ(Level(chain, 0), Picture("ramp", 12, 5));
    EXPECT_EQ(MakeMipChain({}, 0, 0, true).myMipLevels, 0u);
}

TEST_F(MipChainDeviceTest, MatchesTheDevicesGenerateMipsWithinASmallTolerance)
{
    const struct
    {
        const char* myKind;
        uint32_t myWidth;
        uint32_t myHeight;
        bool mySrgb;
        // The largest difference of one channel of one texel. Each level is made from the rounded level above,
        // so differences of rounding can add up down the chain; the device's own filtering of 8-bit linear
        // texels rounds more coarsely than ours.
        int myTolerance;
    } cases[] = {
        {"noise", 64, 32, true, 1},    {"noise", 64, 32, false, 3}, {"ramp", 128, 64, true, 2},
        {"sprite", 128, 128, true, 1}, {"sprite", 96, 40, true, 1}, {"ramp", 50, 37, true, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.myKind) + " " + std::to_string(c.myWidth) + " x " + std::to_string(c.myHeight) +
                     (c.mySrgb ? " sRGB" : " linear"));
        const std::vector<uint8_t> pixels = Picture(c.myKind, c.myWidth, c.myHeight);
        const DdsImage chain = MakeMipChain(pixels, c.myWidth, c.myHeight, c.mySrgb);
        const std::vector<std::vector<uint8_t>> device = DeviceLevels(pixels, c.myWidth, c.myHeight, c.mySrgb);
        ASSERT_EQ(device.size(), chain.myMipLevels);
        for (uint32_t mip = 0; mip < chain.myMipLevels; ++mip)
        {
            const std::vector<uint8_t> ours = Level(chain, mip);
            ASSERT_EQ(ours.size(), device[mip].size()) << "level " << mip;
            int worst = 0;
            for (size_t i = 0; i < ours.size(); ++i)
            {
                worst = std::max(worst, std::abs(ours[i] - device[mip][i]));
            }
            EXPECT_LE(worst, c.myTolerance) << "level " << mip;
        }
    }
}
