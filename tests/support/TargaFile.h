// Uncompressed true-colour Targa files built byte by byte, for the tests of the Targa reader and of everything
// that loads textures from Targa files. Header-only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Orv::Test
{
struct TargaFile
{
    uint8_t myIdLength = 0;
    uint8_t myImageType = 2; // uncompressed true colour
    uint8_t myDepth = 32;
    uint16_t myWidth = 0;
    uint16_t myHeight = 0;
    // As stored: rows bottom-up, B, G, R (and A) per pixel.
    std::vector<uint8_t> myPixels;

    // aWidth x aHeight pixels of aDepth bits, every byte aValue.
    static TargaFile Filled(uint16_t aWidth, uint16_t aHeight, uint8_t aDepth, uint8_t aValue)
    {
        TargaFile file;
        file.myDepth = aDepth;
        file.myWidth = aWidth;
        file.myHeight = aHeight;
        file.myPixels.assign(static_cast<size_t>(aWidth) * aHeight * (aDepth / 8), aValue);
        return file;
    }

    // A 32-bit file of RGBA pixels given top row first.
    static TargaFile FromRgba(uint16_t aWidth, uint16_t aHeight, const std::vector<std::array<uint8_t, 4>>& aPixels)
    {
        TargaFile file;
        file.myWidth = aWidth;
        file.myHeight = aHeight;
        for (int row = aHeight - 1; row >= 0; --row)
        {
            for (int column = 0; column < aWidth; ++column)
            {
                const std::array<uint8_t, 4>& p = aPixels[static_cast<size_t>(row * aWidth + column)];
                file.myPixels.insert(file.myPixels.end(), {p[2], p[1], p[0], p[3]});
            }
        }
        return file;
    }

    std::string Bytes() const
    {
        std::string out(18, '\0');
        out[0] = static_cast<char>(myIdLength);
        out[2] = static_cast<char>(myImageType);
        out[12] = static_cast<char>(myWidth & 0xff);
        out[13] = static_cast<char>(myWidth >> 8);
        out[14] = static_cast<char>(myHeight & 0xff);
        out[15] = static_cast<char>(myHeight >> 8);
        out[16] = static_cast<char>(myDepth);
        out += std::string(myIdLength, 'I');
        out.append(myPixels.begin(), myPixels.end());
        return out;
    }
};
} // namespace Orv::Test
