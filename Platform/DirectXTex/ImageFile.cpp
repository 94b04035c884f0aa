// Image decoding through stb_image; see ImageFile.h.
#include "DirectXTex/ImageFile.h"

#include "WinFS/AssetPath.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace DirectX
{
namespace
{
bool HasPrefix(std::span<const uint8_t> aFile, std::string_view aPrefix)
{
    return aFile.size() >= aPrefix.size() && std::memcmp(aFile.data(), aPrefix.data(), aPrefix.size()) == 0;
}

// stb_image also reads Targa, PSD, HDR and others; the imaging component this stands in for reads only these.
bool IsAcceptedFormat(std::span<const uint8_t> aFile)
{
    return HasPrefix(aFile, "\x89PNG\r\n\x1a\n") || HasPrefix(aFile, "\xff\xd8\xff") || HasPrefix(aFile, "BM") ||
           HasPrefix(aFile, "GIF87a") || HasPrefix(aFile, "GIF89a");
}

struct StbFree
{
    void operator()(stbi_uc* aPixels) const { stbi_image_free(aPixels); }
};
} // namespace

bool DecodeImage(std::span<const uint8_t> aFile, size_t aMaxSize, DecodedImage& aImage, std::string& aError)
{
    aImage = DecodedImage{};
    if (!IsAcceptedFormat(aFile) || aFile.size() > static_cast<size_t>(INT32_MAX))
    {
        aError = "not a PNG, JPEG, BMP or GIF file";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, StbFree> pixels(
        stbi_load_from_memory(aFile.data(), static_cast<int>(aFile.size()), &width, &height, &channels, 4));
    if (!pixels || width <= 0 || height <= 0)
    {
        aError = stbi_failure_reason() ? stbi_failure_reason() : "decoding failed";
        return false;
    }
    uint32_t outWidth = static_cast<uint32_t>(width), outHeight = static_cast<uint32_t>(height);
    if (aMaxSize > 0 && (outWidth > aMaxSize || outHeight > aMaxSize))
    {
        const double scale = static_cast<double>(aMaxSize) / std::max(outWidth, outHeight);
        outWidth = std::max<uint32_t>(1, static_cast<uint32_t>(outWidth * scale));
        outHeight = std::max<uint32_t>(1, static_cast<uint32_t>(outHeight * scale));
    }
    aImage.myWidth = outWidth;
    aImage.myHeight = outHeight;
    aImage.myPixels.resize(static_cast<size_t>(outWidth) * outHeight * 4);
    if (outWidth == static_cast<uint32_t>(width) && outHeight == static_cast<uint32_t>(height))
    {
        std::memcpy(aImage.myPixels.data(), pixels.get(), aImage.myPixels.size());
    }
    else if (!stbir_resize_uint8(pixels.get(), width, height, 0, aImage.myPixels.data(), static_cast<int>(outWidth),
                                 static_cast<int>(outHeight), 0, 4))
    {
        aImage = DecodedImage{};
        aError = "scaling failed";
        return false;
    }
    return true;
}

bool DecodeImageFile(const std::filesystem::path& aPath, size_t aMaxSize, DecodedImage& aImage, std::string& aError)
{
    std::ifstream file(WinFS::ResolveOnDisk(aPath), std::ios::binary);
    if (!file)
    {
        aImage = DecodedImage{};
        aError = "file does not open";
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return DecodeImage(bytes, aMaxSize, aImage, aError);
}
} // namespace DirectX
