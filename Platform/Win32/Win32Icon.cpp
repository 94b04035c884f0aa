// Window icons from ".ico" files: the largest entry of the file, PNG entries through stb_image and 32-bit
// (BGRA, bottom-up) bitmap entries read by hand, kept as RGBA and mirrored to the SDL window.
#include "Win32/Win32WindowState.h"

#include "DirectXTex/PngChunks.h"
#include "WinFS/AssetPath.h"

#include <SDL.h>
#include <climits>
#include <cstring>
#include <stb_image.h>

using namespace Win32Internal;

namespace
{
constexpr int MAX_ICON_SIDE = 1024;

uint16_t ReadU16(const uint8_t* aData)
{
    return static_cast<uint16_t>(aData[0] | (aData[1] << 8));
}

// The bytes are widened before shifting, because a top byte of 0x80 or more shifted by 24 as an
// int would reach the sign bit. Reading byte by byte also lets the fields sit at unaligned
// offsets.
uint32_t ReadU32(const uint8_t* aData)
{
    return static_cast<uint32_t>(aData[0]) | (static_cast<uint32_t>(aData[1]) << 8) |
           (static_cast<uint32_t>(aData[2]) << 16) | (static_cast<uint32_t>(aData[3]) << 24);
}

// Icons are no larger than MAX_ICON_SIDE either way; the size is asked first, so a PNG entry that claims a huge
// image is refused before anything is decoded.
bool DecodePng(const uint8_t* aData, size_t aSize, IconRecord& aIcon)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    // The size limit comes first because stb_image takes the length as an int.
    if (aSize > static_cast<size_t>(INT32_MAX) || !DirectX::PngChunksFit({aData, aSize}) ||
        !stbi_info_from_memory(aData, static_cast<int>(aSize), &width, &height, &channels) || width <= 0 ||
        height <= 0 || width > MAX_ICON_SIDE || height > MAX_ICON_SIDE)
    {
        return false;
    }
    int decodedWidth = 0;
    int decodedHeight = 0;
    // The last argument forces four channels, so the pixels are RGBA whatever channel count the
    // file reports.
    stbi_uc* pixels = stbi_load_from_memory(aData, static_cast<int>(aSize), &decodedWidth, &decodedHeight, &channels, 4);
    // The copy below is sized from the first query, so a decode that disagrees with it must not be
    // used.
    if (pixels == nullptr || decodedWidth != width || decodedHeight != height)
    {
        stbi_image_free(pixels);
        return false;
    }
    aIcon.width = width;
    aIcon.height = height;
    aIcon.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

// A BITMAPINFOHEADER with twice the icon height (colour rows, then the AND mask), 32 bits per pixel.
bool DecodeDib(const uint8_t* aData, size_t aSize, IconRecord& aIcon)
{
    if (aSize < 40 || ReadU32(aData) < 40)
    {
        return false;
    }
    const int32_t width = static_cast<int32_t>(ReadU32(aData + 4));
    // The stored height covers both colour rows and mask, so 64 means a 32-row icon. A negative
    // height, which marks top-down rows, is refused by the check below.
    const int32_t height = static_cast<int32_t>(ReadU32(aData + 8)) / 2;
    const uint16_t bitCount = ReadU16(aData + 14);
    const uint32_t compression = ReadU32(aData + 16);
    const uint32_t headerSize = ReadU32(aData);
    if (width <= 0 || height <= 0 || width > MAX_ICON_SIDE || height > MAX_ICON_SIDE || bitCount != 32 || compression != 0)
    {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // headerSize is compared first so the subtraction cannot wrap. Only the colour rows have to be
    // present, as the mask is not read: a 32 by 32 icon needs 4,096 bytes after the header.
    if (headerSize > aSize || aSize - headerSize < rowBytes * height)
    {
        return false;
    }
    const uint8_t* rows = aData + headerSize;
    aIcon.width = width;
    aIcon.height = height;
    aIcon.rgba.resize(rowBytes * height);
    for (int32_t y = 0; y < height; ++y)
    {
        // Rows are stored bottom-up, so target row 0 comes from source row height - 1.
        const uint8_t* source = rows + rowBytes * (height - 1 - y);
        uint8_t* target = aIcon.rgba.data() + rowBytes * y;
        for (int32_t x = 0; x < width; ++x)
        {
            // Swaps blue and red to turn BGRA into RGBA; green and alpha keep their places.
            target[x * 4 + 0] = source[x * 4 + 2];
            target[x * 4 + 1] = source[x * 4 + 1];
            target[x * 4 + 2] = source[x * 4 + 0];
            target[x * 4 + 3] = source[x * 4 + 3];
        }
    }
    return true;
}

bool DecodeIco(const std::vector<uint8_t>& aFile, IconRecord& aIcon)
{
    // The six-byte header holds a zero, the type (1 for icons) and the entry count.
    if (aFile.size() < 6 || ReadU16(aFile.data()) != 0 || ReadU16(aFile.data() + 2) != 1)
    {
        return false;
    }
    const size_t count = ReadU16(aFile.data() + 4);
    // Each directory entry takes 16 bytes, so two entries need at least 38 bytes in the file.
    if (count == 0 || aFile.size() < 6 + count * 16)
    {
        return false;
    }
    // The largest entry; a width or height byte of 0 means 256.
    size_t best = count;
    int bestArea = -1;
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* entry = aFile.data() + 6 + i * 16;
        const int width = entry[0] == 0 ? 256 : entry[0];
        const int height = entry[1] == 0 ? 256 : entry[1];
        // Strictly greater, so the first of several equally large entries wins. Starting from -1
        // means entry 0 is accepted, which leaves best a valid index.
        if (width * height > bestArea)
        {
            bestArea = width * height;
            best = i;
        }
    }
    const uint8_t* entry = aFile.data() + 6 + best * 16;
    const size_t size = ReadU32(entry + 8);
    const size_t offset = ReadU32(entry + 12);
    // The size is compared with what remains after the offset, which avoids overflow in a sum of
    // the two.
    if (offset > aFile.size() || size > aFile.size() - offset || size < 8)
    {
        return false;
    }
    const uint8_t* data = aFile.data() + offset;
    if (DirectX::IsPng({data, size}))
    {
        return DecodePng(data, size, aIcon);
    }
    return DecodeDib(data, size, aIcon);
}
} // namespace

namespace Win32Internal
{
// The handle is only a key into the icon map and is not dereferenced, so a destroyed or made-up
// one simply gives false.
bool IsIcon(HICON aIcon)
{
    return GetState().icons.count(reinterpret_cast<uintptr_t>(aIcon)) != 0;
}

void MirrorIcon(WindowRecord& aWindow)
{
    if (aWindow.sdlWindow == nullptr)
    {
        return;
    }
    // The small icon is used only when no big one is set. A big handle that has since been
    // destroyed does not fall back to it; the window then keeps what it shows.
    HICON shown = aWindow.iconBig != nullptr ? aWindow.iconBig : aWindow.iconSmall;
    auto& icons = GetState().icons;
    auto it = icons.find(reinterpret_cast<uintptr_t>(shown));
    if (it == icons.end())
    {
        return;
    }
    IconRecord& icon = it->second;
    // The surface borrows the record's pixels rather than copying them. SDL takes its own copy
    // when the icon is set, so the surface can be freed at once, and freeing it leaves the
    // record's pixels alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr)
    {
        SDL_SetWindowIcon(aWindow.sdlWindow, surface);
        SDL_FreeSurface(surface);
    }
}
} // namespace Win32Internal

HANDLE LoadImageW(HINSTANCE aInstance, LPCWSTR aName, UINT aType, int aWidth, int aHeight, UINT aLoad)
{
    // A name value below 0x10000 is a resource number rather than a pointer, so it is refused
    // before the text is read. The injected failure is tested last, so requests refused for their
    // arguments do not reach it.
    if (aType != IMAGE_ICON || !(aLoad & LR_LOADFROMFILE) || aName == nullptr ||
        reinterpret_cast<uintptr_t>(aName) < 0x10000 || TakeFailure(Win32Test::Failure::LoadImage))
    {
        return nullptr;
    }
    const std::string name = ToUtf8(aName);
    const std::filesystem::path path = WinFS::ResolveOnDisk(std::string_view(name));
    if (!WinFS::IsRegularFile(path))
    {
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    IconRecord icon;
    // Decoded into a local record, so a failed load registers nothing and uses up no id.
    if (!WinFS::ReadWholeFile(path, bytes) || !DecodeIco(bytes, icon))
    {
        return nullptr;
    }
    State& state = GetState();
    // The low four bits are fixed at 4, so the handle is not null: a counter of 1 gives 0x14.
    const uintptr_t id = (state.nextIconId++ << 4) | 0x4;
    state.icons.emplace(id, std::move(icon));
    return reinterpret_cast<HANDLE>(id);
}

BOOL DestroyIcon(HICON aIcon)
{
    // Destroying the same handle twice gives FALSE the second time. Window records that still name
    // the icon are not changed here; MirrorIcon finds no entry for it and returns.
    return GetState().icons.erase(reinterpret_cast<uintptr_t>(aIcon)) != 0 ? TRUE : FALSE;
}
