// A check of a PNG file's chunk layout, made before stb_image sees the file: stb reserves the length a data
// chunk claims (up to 1 GiB) before it finds the file too short. Header-only, so the window icon reader, which
// sits below this library, uses the same check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace DirectX
{
inline constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

inline bool IsPng(std::span<const uint8_t> aFile)
{
    return aFile.size() >= sizeof(PNG_SIGNATURE) && std::memcmp(aFile.data(), PNG_SIGNATURE, 8) == 0;
}

// True when every chunk up to "IEND" (or the end of the file) lies inside the file, its CRC included.
inline bool PngChunksFit(std::span<const uint8_t> aFile)
{
    size_t position = sizeof(PNG_SIGNATURE);
    while (aFile.size() - position >= 8)
    {
        const uint8_t* chunk = aFile.data() + position;
        const uint32_t length = (static_cast<uint32_t>(chunk[0]) << 24) | (static_cast<uint32_t>(chunk[1]) << 16) |
                                (static_cast<uint32_t>(chunk[2]) << 8) | chunk[3];
        // Length, type, data and CRC.
        if (aFile.size() - position < 12 || length > aFile.size() - position - 12)
        {
            return false;
        }
        if (std::memcmp(chunk + 4, "IEND", 4) == 0)
        {
            return true;
        }
        position += 12 + static_cast<size_t>(length);
    }
    return true;
}
} // namespace DirectX
