// Build-time generator of the engine's default textures: the fallback colour, normal, material and effects
// textures of models and sprites, and the two environment cube maps. Usage: orv_texture_generator <out folder>
#include "DirectXTex/DdsFile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace
{
using Rgba = std::array<uint8_t, 4>;

// A square RGBA8 image (six faces for a cube) whose pixels come from aPixel(face, x, y).
DirectX::DdsImage MakeImage(uint32_t aSize, bool aCube, const std::function<Rgba(int, uint32_t, uint32_t)>& aPixel)
{
    DirectX::DdsImage image;
    image.myFormat = DirectX::DdsFormat::R8G8B8A8_UNORM;
    image.myWidth = aSize;
    image.myHeight = aSize;
    image.myIsCubeMap = aCube;
    image.myArraySize = aCube ? 6 : 1;
    for (uint32_t face = 0; face < image.myArraySize; ++face)
    {
        for (uint32_t y = 0; y < aSize; ++y)
        {
            for (uint32_t x = 0; x < aSize; ++x)
            {
                const Rgba pixel = aPixel(static_cast<int>(face), x, y);
                image.myBytes.insert(image.myBytes.end(), pixel.begin(), pixel.end());
            }
        }
    }
    return image;
}

DirectX::DdsImage Flat(Rgba aColor)
{
    return MakeImage(4, false, [aColor](int, uint32_t, uint32_t) { return aColor; });
}

// Sky above the horizon, ground below: faces +X, -X, +Z, -Z blend from the top row down; +Y sky, -Y ground.
Rgba Horizon(int aFace, uint32_t aY, uint32_t aSize)
{
    constexpr Rgba SKY = {110, 160, 220, 255};
    constexpr Rgba HORIZON = {200, 210, 220, 255};
    constexpr Rgba GROUND = {60, 55, 50, 255};
    if (aFace == 2)
    {
        return SKY;
    }
    if (aFace == 3)
    {
        return GROUND;
    }
    const float t = (aY + 0.5f) / aSize; // 0 at the top row, 1 at the bottom
    const Rgba& from = t < 0.5f ? SKY : HORIZON;
    const Rgba& to = t < 0.5f ? HORIZON : GROUND;
    const float f = t < 0.5f ? t * 2.0f : (t - 0.5f) * 2.0f;
    Rgba out{};
    for (int c = 0; c < 4; ++c)
    {
        out[c] = static_cast<uint8_t>(std::clamp(from[c] + (to[c] - from[c]) * f + 0.5f, 0.0f, 255.0f));
    }
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::printf("usage: orv_texture_generator <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Textures";
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    constexpr uint32_t CUBE_SIZE = 8;
    const struct
    {
        const char* myName;
        DirectX::DdsImage myImage;
    } textures[] = {
        {"T_Default_c.dds", Flat({255, 255, 255, 255})},
        {"T_Default_n.dds", Flat({128, 128, 255, 255})},
        // Material channels: occlusion 1, roughness 1, metalness 0.
        {"T_Default_m.dds", Flat({255, 255, 0, 255})},
        {"T_Default_fx.dds", Flat({0, 0, 0, 255})},
        {"whiteCubeMap.dds", MakeImage(CUBE_SIZE, true,
                                       [](int, uint32_t, uint32_t) {
                                           return Rgba{255, 255, 255, 255};
                                       })},
        {"horizonCubeMap.dds",
         MakeImage(CUBE_SIZE, true, [](int aFace, uint32_t, uint32_t aY) { return Horizon(aFace, aY, CUBE_SIZE); })},
    };
    for (const auto& texture : textures)
    {
        if (!DirectX::WriteDdsImage(folder / texture.myName, texture.myImage))
        {
            std::printf("Failed to write %s\n", (folder / texture.myName).c_str());
            return 1;
        }
    }
    return 0;
}
