// Mip levels made on the CPU; see MipChain.h.
#include "DirectXTex/MipChain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace DirectX
{
namespace
{
constexpr uint32_t CHANNELS = 4;

float DecodeSrgb(float aValue)
{
    return aValue <= 0.04045f ? aValue / 12.92f : std::pow((aValue + 0.055f) / 1.055f, 2.4f);
}

struct Tables
{
    std::array<float, 256> mySrgbToLinear{};
    std::array<float, 256> myUnormToFloat{};
    // myThresholds[k - 1]: the least linear value that encodes to sRGB byte k or above, for k = 1..255.
    std::array<float, 255> myThresholds{};
    // The thresholds at or below i / (COARSE_STEPS - 1): a first guess that is at most a step from the answer.
    static constexpr size_t COARSE_STEPS = 1 << 16;
    std::vector<uint8_t> myCoarse;

    Tables() : myCoarse(COARSE_STEPS)
    {
        for (int i = 0; i < 256; ++i)
        {
            mySrgbToLinear[static_cast<size_t>(i)] = DecodeSrgb(static_cast<float>(i) / 255.0f);
            myUnormToFloat[static_cast<size_t>(i)] = static_cast<float>(i) / 255.0f;
        }
        for (int k = 1; k < 256; ++k)
        {
            myThresholds[static_cast<size_t>(k - 1)] = DecodeSrgb((static_cast<float>(k) - 0.5f) / 255.0f);
        }
        for (size_t i = 0; i < COARSE_STEPS; ++i)
        {
            const float value = static_cast<float>(i) / (COARSE_STEPS - 1);
            myCoarse[i] = static_cast<uint8_t>(std::upper_bound(myThresholds.begin(), myThresholds.end(), value) -
                                               myThresholds.begin());
        }
    }

    // The sRGB byte nearest to a linear value. Encoding is monotonic, so that is the number of thresholds at or
    // below the value; the coarse table's guess is put right by comparing with its neighbouring thresholds.
    uint8_t EncodeSrgb(float aLinear) const
    {
        if (!(aLinear > 0.0f))
        {
            return 0;
        }
        if (aLinear >= 1.0f)
        {
            return 255;
        }
        unsigned int byte = myCoarse[static_cast<size_t>(aLinear * (COARSE_STEPS - 1))];
        while (byte > 0 && aLinear < myThresholds[byte - 1])
        {
            --byte;
        }
        while (byte < 255 && aLinear >= myThresholds[byte])
        {
            ++byte;
        }
        return static_cast<uint8_t>(byte);
    }
};

const Tables& GetTables()
{
    static const Tables tables;
    return tables;
}

uint8_t EncodeUnorm(float aValue)
{
    return static_cast<uint8_t>(std::clamp(aValue * 255.0f + 0.5f, 0.0f, 255.0f));
}

// Both sides even: every smaller pixel is the mean of a 2 x 2 block, taken in one pass.
std::vector<uint8_t> HalveEvenLevel(std::span<const uint8_t> aLevel, uint32_t aWidth, uint32_t aHeight, bool aSrgb,
                                    const std::array<const float*, CHANNELS>& aDecode)
{
    const Tables& tables = GetTables();
    const uint32_t width = aWidth / 2;
    const uint32_t height = aHeight / 2;
    const size_t sourceRow = static_cast<size_t>(aWidth) * CHANNELS;
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * CHANNELS);
    uint8_t* target = out.data();
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* top = aLevel.data() + 2 * y * sourceRow;
        const uint8_t* bottom = top + sourceRow;
        for (uint32_t x = 0; x < width; ++x, top += 2 * CHANNELS, bottom += 2 * CHANNELS, target += CHANNELS)
        {
            for (uint32_t c = 0; c < CHANNELS; ++c)
            {
                const float* decode = aDecode[c];
                const float mean =
                    (decode[top[c]] + decode[top[c + CHANNELS]] + decode[bottom[c]] + decode[bottom[c + CHANNELS]]) *
                    0.25f;
                target[c] = aSrgb && c < 3 ? tables.EncodeSrgb(mean) : EncodeUnorm(mean);
            }
        }
    }
    return out;
}

// The two source pixels one smaller pixel takes along an axis, and their weights: the larger level sampled
// bilinearly at the smaller pixel's centre. Along an even side that is the 2 x 2 box; along an odd one it is what
// GenerateMips does, so a picture keeps the look its mips had when the device made them.
struct Taps
{
    uint32_t myFirst;
    uint32_t mySecond;
    float mySecondWeight;
};

std::vector<Taps> Footprints(uint32_t aSource, uint32_t aTarget)
{
    std::vector<Taps> taps(aTarget);
    const double scale = static_cast<double>(aSource) / aTarget;
    for (uint32_t i = 0; i < aTarget; ++i)
    {
        const double centre = std::max(0.0, (i + 0.5) * scale - 0.5);
        const uint32_t first = std::min(aSource - 1, static_cast<uint32_t>(centre));
        taps[i] = {first, std::min(aSource - 1, first + 1), static_cast<float>(centre - first)};
    }
    return taps;
}
} // namespace

uint32_t FullMipCount(uint32_t aWidth, uint32_t aHeight)
{
    uint32_t levels = 1;
    for (uint32_t side = std::max(aWidth, aHeight); side > 1; side /= 2)
    {
        ++levels;
    }
    return levels;
}

std::vector<uint8_t> HalveLevel(std::span<const uint8_t> aLevel, uint32_t aWidth, uint32_t aHeight, bool aSrgb)
{
    const uint32_t width = std::max(1u, aWidth / 2);
    const uint32_t height = std::max(1u, aHeight / 2);
    const Tables& tables = GetTables();
    const float* colour = aSrgb ? tables.mySrgbToLinear.data() : tables.myUnormToFloat.data();
    const std::array<const float*, CHANNELS> decode = {colour, colour, colour, tables.myUnormToFloat.data()};
    if (aWidth % 2 == 0 && aHeight % 2 == 0)
    {
        return HalveEvenLevel(aLevel, aWidth, aHeight, aSrgb, decode);
    }

    // Rows first, then columns: the filter is separable.
    const std::vector<Taps> columns = Footprints(aWidth, width);
    const size_t rowFloats = static_cast<size_t>(width) * CHANNELS;
    std::vector<float> rows(rowFloats * aHeight);
    for (uint32_t y = 0; y < aHeight; ++y)
    {
        const uint8_t* source = aLevel.data() + static_cast<size_t>(y) * aWidth * CHANNELS;
        float* target = rows.data() + y * rowFloats;
        for (uint32_t x = 0; x < width; ++x)
        {
            const Taps& tap = columns[x];
            const uint8_t* first = source + tap.myFirst * CHANNELS;
            const uint8_t* second = source + tap.mySecond * CHANNELS;
            for (uint32_t c = 0; c < CHANNELS; ++c)
            {
                const float a = decode[c][first[c]];
                target[x * CHANNELS + c] = a + (decode[c][second[c]] - a) * tap.mySecondWeight;
            }
        }
    }

    const std::vector<Taps> lines = Footprints(aHeight, height);
    std::vector<uint8_t> out(rowFloats * height);
    for (uint32_t y = 0; y < height; ++y)
    {
        const float* first = rows.data() + lines[y].myFirst * rowFloats;
        const float* second = rows.data() + lines[y].mySecond * rowFloats;
        const float weight = lines[y].mySecondWeight;
        uint8_t* target = out.data() + y * rowFloats;
        for (size_t i = 0; i < rowFloats; i += CHANNELS)
        {
            for (size_t c = 0; c < 3; ++c)
            {
                const float value = first[i + c] + (second[i + c] - first[i + c]) * weight;
                target[i + c] = aSrgb ? tables.EncodeSrgb(value) : EncodeUnorm(value);
            }
            target[i + 3] = EncodeUnorm(first[i + 3] + (second[i + 3] - first[i + 3]) * weight);
        }
    }
    return out;
}

DdsImage MakeMipChain(std::span<const uint8_t> aPixels, uint32_t aWidth, uint32_t aHeight, bool aSrgb)
{
    DdsImage image;
    image.myFormat = aSrgb ? DdsFormat::R8G8B8A8_UNORM_SRGB : DdsFormat::R8G8B8A8_UNORM;
    image.myWidth = aWidth;
    image.myHeight = aHeight;
    if (aWidth == 0 || aHeight == 0 || aPixels.size() < static_cast<size_t>(aWidth) * aHeight * CHANNELS)
    {
        image.myMipLevels = 0;
        return image;
    }
    image.myMipLevels = FullMipCount(aWidth, aHeight);
    image.myBytes.assign(aPixels.begin(),
                         aPixels.begin() + static_cast<std::ptrdiff_t>(size_t{aWidth} * aHeight * CHANNELS));
    std::vector<uint8_t> level(image.myBytes);
    uint32_t width = aWidth;
    uint32_t height = aHeight;
    for (uint32_t mip = 1; mip < image.myMipLevels; ++mip)
    {
        level = HalveLevel(level, width, height, aSrgb);
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        image.myBytes.insert(image.myBytes.end(), level.begin(), level.end());
    }
    return image;
}
} // namespace DirectX
