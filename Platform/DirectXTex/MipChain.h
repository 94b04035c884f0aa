// A full mip chain made on the CPU from one RGBA8 picture, so build-time tools can write DDS files the texture
// loader uploads as they are, with the levels a device's GenerateMips would otherwise make at load time.
#pragma once

#include "DirectXTex/DdsFile.h"

#include <cstdint>
#include <span>
#include <vector>

namespace DirectX
{
// Levels of a full chain for a picture of that size: each level half the one before (rounded down, at least 1).
uint32_t FullMipCount(uint32_t aWidth, uint32_t aHeight);

// One level down from aLevel (R, G, B, A bytes, top row first, aWidth x aHeight): every pixel of the smaller level
// samples aLevel bilinearly at its own centre, which is the mean of a 2 x 2 box along even sides and what a
// device's GenerateMips does along odd ones. With aSrgb the colour channels are averaged as linear light (decoded
// from sRGB, encoded back), as a device filters an sRGB texture; alpha is averaged as stored, and colours are not
// weighted by it, as GenerateMips does not either.
std::vector<uint8_t> HalveLevel(std::span<const uint8_t> aLevel, uint32_t aWidth, uint32_t aHeight, bool aSrgb);

// The picture with its full chain, ready for EncodeDdsImage: R8G8B8A8_UNORM_SRGB with aSrgb, else R8G8B8A8_UNORM.
// aPixels must hold aWidth x aHeight x 4 bytes; a picture without pixels gives an image without levels.
DdsImage MakeMipChain(std::span<const uint8_t> aPixels, uint32_t aWidth, uint32_t aHeight, bool aSrgb);
} // namespace DirectX
