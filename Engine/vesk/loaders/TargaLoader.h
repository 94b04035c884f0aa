// Reader for the one Targa flavour the engine's content uses: uncompressed 32-bit true-colour images.
#pragma once

#include <cstdint>

namespace Orv
{
struct TargaImage
{
    TargaImage() = default;
    ~TargaImage();
    TargaImage(const TargaImage&) = delete;
    TargaImage& operator=(const TargaImage&) = delete;

    uint16_t myWidth = 0;
    uint16_t myHeight = 0;
    uint8_t myBitsPerPixel = 0;
    // myWidth x myHeight x 4 bytes, R, G, B, A per pixel, top row first; owned.
    uint8_t* myData = nullptr;
};

// Null when the file does not open, is not an uncompressed (type 2) 32-bit image, or ends early.
// The rows are always taken as stored bottom-up: the origin bit of the descriptor is ignored.
TargaImage* LoadTargaFile(const wchar_t* aPath);
} // namespace Orv
