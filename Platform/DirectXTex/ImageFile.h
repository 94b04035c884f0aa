// Decoding of the common image file formats (PNG, JPEG, BMP, GIF) to RGBA8 pixels for the image texture loader.
// Other formats are refused by their magic bytes, whatever their file name says.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace DirectX
{
struct DecodedImage
{
    uint32_t myWidth = 0;
    uint32_t myHeight = 0;
    std::vector<uint8_t> myPixels; // R, G, B, A per pixel, top row first
};

// Images with a side over aMaxSize (0: no limit) are scaled down, keeping their aspect ratio.
bool DecodeImage(std::span<const uint8_t> aFile, size_t aMaxSize, DecodedImage& aImage, std::string& aError);
bool DecodeImageFile(const std::filesystem::path& aPath, size_t aMaxSize, DecodedImage& aImage, std::string& aError);
} // namespace DirectX
