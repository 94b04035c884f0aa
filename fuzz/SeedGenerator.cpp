// Build-time generator of the fuzz targets' seed corpora, one folder per target, from our own writers and data:
// the generated textures, sprites, icon, font, sounds, banks and shaders, the game content and the test
// fixtures, and small files of every layout the readers know, written here with the writers the tools and tests
// use (the DDS writer, stb_image_write, the Ogg Vorbis writer).
// Usage: orv_fuzz_seeds <output folder> <source folder> <generated folder>
#include "DirectXTex/DdsFile.h"
#include "YLevelColors.h"
#include "soundgen/OggVorbisWriter.h"
#include "story/NpcFile.h"
#include "support/FbxFixtures.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Collects ready-made files from the source and generated trees, assembles small ones in memory,
// and writes them all below one output root. The builders return byte vectors, and the functions
// for each format hand them to Write, which creates the target's folder. A failed write, an empty
// search or an unreadable picture is printed and clears a shared flag while the run goes on, and
// main turns that flag into the exit code. The output root must be set and emptied before the
// first Write.
fs::path gOutput;
bool gOk = true;

// A file that cannot be opened gives an empty vector and leaves gOk as it was.
Bytes ReadFile(const fs::path& aPath)
{
    std::ifstream file(aPath, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// An existing file of the same name is replaced, so names must be unique within a target.
void Write(const std::string& aTarget, const std::string& aName, const Bytes& aBytes)
{
    const fs::path folder = gOutput / aTarget;
    fs::create_directories(folder);
    std::ofstream file(folder / aName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
    // A failed open also leaves the stream in a failed state, so this test catches a file that
    // could not be created.
    if (!file)
    {
        std::fprintf(stderr, "orv_fuzz_seeds: cannot write %s/%s\n", aTarget.c_str(), aName.c_str());
        gOk = false;
    }
}

void Write(const std::string& aTarget, const std::string& aName, const std::string& aText)
{
    Write(aTarget, aName, Bytes(aText.begin(), aText.end()));
}

// Every regular file of aFolder whose extension is aExtension ("" for any) and that is no larger than aMaxBytes.
std::vector<fs::path> Files(const fs::path& aFolder, const std::string& aExtension, uintmax_t aMaxBytes = 1 << 20)
{
    std::vector<fs::path> files;
    std::error_code error;
    // With the error code, a missing folder yields no entries instead of throwing and ends in the
    // empty check below.
    for (const auto& entry : fs::recursive_directory_iterator(aFolder, error))
    {
        if (entry.is_regular_file() && (aExtension.empty() || entry.path().extension() == aExtension) &&
            entry.file_size() <= aMaxBytes)
        {
            files.push_back(entry.path());
        }
    }
    // Finding nothing counts as a failure, since a moved or renamed folder would otherwise just
    // shrink the corpus unnoticed.
    if (files.empty())
    {
        std::fprintf(stderr, "orv_fuzz_seeds: no %s files in %s\n", aExtension.c_str(), aFolder.c_str());
        gOk = false;
    }
    return files;
}

// Only the file name is kept, not the subfolder: of two files with the same name, the one copied
// later remains.
void CopyFiles(const std::string& aTarget, const std::vector<fs::path>& aFiles)
{
    for (const fs::path& file : aFiles)
    {
        Write(aTarget, file.filename().string(), ReadFile(file));
    }
}

// Writes the low aBytes bytes, lowest first: 22050 (0x5622) in two bytes becomes 0x22, 0x56.
// aBytes must not exceed 4, the width of aValue.
void PutLe(Bytes& aOut, uint32_t aValue, int aBytes)
{
    for (int i = 0; i < aBytes; ++i)
    {
        aOut.push_back(static_cast<uint8_t>(aValue >> (8 * i)));
    }
}

// ---- Images ------------------------------------------------------------------------------------------------

// The game's pictures small enough for a seed: particles, icons and small props, mips included.
constexpr uintmax_t SMALL_PICTURE_BYTES = 1 << 16;

// RGBA rows without padding, top row first, each pixel computed from its position: (2, 1) gives
// 80, 40, 60, 235. Larger pictures wrap modulo 256, so x = 7 has red 280 - 256 = 24.
Bytes Pixels(int aWidth, int aHeight)
{
    Bytes pixels;
    for (int y = 0; y < aHeight; ++y)
    {
        for (int x = 0; x < aWidth; ++x)
        {
            pixels.insert(pixels.end(), {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 40),
                                         static_cast<uint8_t>((x + y) * 20), static_cast<uint8_t>(255 - x * 10)});
        }
    }
    return pixels;
}

// The stb writers' callback. It can be called several times for one picture, so it appends to the
// Bytes behind aContext rather than assigning.
void Append(void* aContext, void* aData, int aSize)
{
    auto* out = static_cast<Bytes*>(aContext);
    out->insert(out->end(), static_cast<uint8_t*>(aData), static_cast<uint8_t*>(aData) + aSize);
}

// Keeps the first aComponents bytes of each RGBA pixel: 3 drops alpha, 1 takes red as grey, so a 5
// x 1 grey picture holds 0, 40, 80, 120, 160. The last stb argument is the row length in bytes.
Bytes Png(int aWidth, int aHeight, int aComponents)
{
    const Bytes rgba = Pixels(aWidth, aHeight);
    Bytes pixels;
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        pixels.insert(pixels.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i),
                      rgba.begin() + static_cast<std::ptrdiff_t>(i + static_cast<size_t>(aComponents)));
    }
    Bytes out;
    stbi_write_png_to_func(&Append, &out, aWidth, aHeight, aComponents, pixels.data(), aWidth * aComponents);
    return out;
}

// A two-colour 4 x 2 GIF: header, logical screen with a global table, one image, LZW data by hand (minimum code
// size 2: clear 4, end 5; the codes 4, 0, 1, 0, 1, 1, 0, 1, 0, 5 fit 3 bits each).
Bytes Gif()
{
    // The flag byte 0x80 announces a global table of two colours, which follows as red and blue.
    Bytes out = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 2, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 255};
    // The image block starts at (0, 0), covers 4 x 2 pixels, has no table of its own, and ends
    // with the minimum code size.
    out.insert(out.end(), {0x2c, 0, 0, 0, 0, 4, 0, 2, 0, 0, 2});
    const int codes[] = {4, 0, 1, 0, 1, 1, 0, 1, 0, 5};
    Bytes data;
    uint32_t buffer = 0;
    int bits = 0;
    int width = 3;
    // The next free table entry, after the clear and end codes 4 and 5.
    int next = 6;
    bool first = true; // the first code after a clear adds no table entry
    for (const int code : codes)
    {
        // Codes are packed from the lowest bit up, each one placed above the bits still waiting in
        // the buffer.
        buffer |= static_cast<uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8)
        {
            data.push_back(static_cast<uint8_t>(buffer));
            buffer >>= 8;
            bits -= 8;
        }
        if (code == 4)
        {
            // The width must grow exactly when a decoder's does. The first pixel code adds no
            // entry, the second makes next 7, the third makes it 8, which no longer fits 3 bits.
            // So four codes take 3 bits and the last six take 4.
            first = true;
        }
        else if (code != 5 && !std::exchange(first, false) && ++next == (1 << width) && width < 12)
        {
            ++width;
        }
    }
    // The codes total 12 + 24 = 36 bits: four full bytes, and the remaining 4 bits go out here,
    // padded with zeros.
    if (bits > 0)
    {
        data.push_back(static_cast<uint8_t>(buffer));
    }
    // Image data is stored in blocks led by a one-byte length, so this single block could hold at
    // most 255 bytes; here it holds 5.
    out.push_back(static_cast<uint8_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // A zero length ends the data blocks, and 0x3b closes the file.
    out.insert(out.end(), {0, 0x3b});
    return out;
}

// The game's pictures are written as DDS files; the small ones, written again as PNG files of their top level,
// are image files of the kind a person would drop into the assets.
void ImageSeeds(const fs::path& aGenerated)
{
    for (const fs::path& file : Files(aGenerated / "game" / "Sprites", ".dds", SMALL_PICTURE_BYTES))
    {
        // The PNG call below takes four bytes per pixel, so a picture with another element size is
        // reported and left out.
        DirectX::DdsImage image;
        std::string error;
        if (!DirectX::ReadDdsImage(file, image, error) || DirectX::BytesPerElement(image.myFormat) != 4)
        {
            std::fprintf(stderr, "orv_fuzz_seeds: %s does not read as an RGBA picture\n", file.c_str());
            gOk = false;
            continue;
        }
        const int width = static_cast<int>(image.myWidth);
        const int height = static_cast<int>(image.myHeight);
        Bytes png;
        // Only width * height * 4 bytes are read from the start, where the top level lies; the
        // mips behind it are ignored.
        stbi_write_png_to_func(&Append, &png, width, height, 4, image.myBytes.data(), width * 4);
        Write("image", file.stem().string() + ".png", png);
    }
    Write("image", "rgb_3x2.png", Png(3, 2, 3));
    Write("image", "grey_5x1.png", Png(5, 1, 1));
    const Bytes rgba = Pixels(3, 3);
    Bytes bmp;
    stbi_write_bmp_to_func(&Append, &bmp, 3, 3, 4, rgba.data());
    Write("image", "rgba_3x3.bmp", bmp);
    Bytes jpeg;
    // The JPEG writer ignores the fourth component, so the same RGBA pixels serve here.
    stbi_write_jpg_to_func(&Append, &jpeg, 3, 3, 4, rgba.data(), 90);
    Write("image", "rgb_3x3.jpg", jpeg);
    Write("image", "two_colours_4x2.gif", Gif());
}

// 32-bit uncompressed Targa files as the reader takes them (bottom-up BGRA), and with an ID and a colour map.
void TargaSeeds()
{
    // stb compresses Targa files unless this global is cleared, so it has to come before the
    // writes below.
    stbi_write_tga_with_rle = 0;
    for (const auto& [name, width, height] : {std::tuple{"rgba_2x2.tga", 2, 2}, std::tuple{"rgba_5x3.tga", 5, 3}})
    {
        const Bytes rgba = Pixels(width, height);
        Bytes tga;
        stbi_write_tga_to_func(&Append, &tga, width, height, 4, rgba.data());
        Write("targa", name, tga);
    }
    // A 4-byte ID, a colour map of two 24-bit entries and image type 2, which is uncompressed true
    // colour. With the 18-byte header come 4 ID bytes, 6 map bytes and one 4-byte pixel, 32 bytes
    // in all. A reader has to step over the ID and the map to reach the pixel.
    Bytes withId = {4, 1, 2, 0, 0, 2, 0, 24};
    withId.resize(12, 0);
    PutLe(withId, 1, 2);
    PutLe(withId, 1, 2);
    withId.insert(withId.end(), {32, 0, 'f', 'u', 'z', 'z', 1, 2, 3, 4, 5, 6, 10, 20, 30, 40});
    Write("targa", "id_and_colour_map_1x1.tga", withId);
}

// ---- Textures --------------------------------------------------------------------------------------------------

DirectX::DdsImage Dds(uint32_t aFormat, uint32_t aWidth, uint32_t aHeight, uint32_t aMips, bool aCube)
{
    DirectX::DdsImage image;
    image.myFormat = aFormat;
    image.myWidth = aWidth;
    image.myHeight = aHeight;
    image.myMipLevels = aMips;
    image.myIsCubeMap = aCube;
    image.myArraySize = aCube ? 6 : 1;
    const bool blocks = DirectX::IsBlockCompressed(aFormat);
    size_t bytes = 0;
    for (uint32_t face = 0; face < image.myArraySize; ++face)
    {
        uint32_t w = aWidth, h = aHeight;
        for (uint32_t mip = 0; mip < aMips; ++mip)
        {
            // Block formats round up to whole 4 x 4 blocks, so 5 x 3 pixels need 2 x 1 blocks.
            // Otherwise pixels count: three mips from 4 x 2 have 8 + 2 + 1 = 11 pixels, 44 bytes
            // at four bytes each.
            bytes += (blocks ? ((w + 3) / 4) * ((h + 3) / 4) : w * h) * DirectX::BytesPerElement(aFormat);
            // Each side halves but stays at least 1, so a 4 x 2 picture goes on to 2 x 1 and 1 x
            // 1.
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
        }
    }
    // Filler that starts 7, 20, 33 and wraps at 256; only the amount has to match the layout.
    for (size_t i = 0; i < bytes; ++i)
    {
        image.myBytes.push_back(static_cast<uint8_t>(i * 13 + 7));
    }
    return image;
}

void DdsSeeds(const fs::path& aGenerated)
{
    CopyFiles("dds", Files(aGenerated / "engine" / "Textures", ".dds"));
    CopyFiles("dds", Files(aGenerated / "game" / "Sprites", ".dds", SMALL_PICTURE_BYTES));
    using namespace DirectX::DdsFormat;
    // Small layouts that vary the format, mip count, sizes that are no multiple of 4, and the cube
    // map.
    const struct
    {
        const char* name;
        uint32_t format, width, height, mips;
        bool cube;
    } layouts[] = {
        {"bgra8_4x2_3mips.dds", B8G8R8A8_UNORM, 4, 2, 3, false},
        {"bc1_8x8_4mips.dds", BC1_UNORM, 8, 8, 4, false},
        {"bc3_5x3.dds", BC3_UNORM, 5, 3, 1, false},
        {"bc7_srgb_dx10_4x4.dds", BC7_UNORM_SRGB, 4, 4, 1, false},
        {"bc4_dx10_4x4.dds", BC4_UNORM, 4, 4, 1, false},
        {"rgba16f_dx10_2x2.dds", R16G16B16A16_FLOAT, 2, 2, 2, false},
        {"rgba32f_dx10_1x1.dds", R32G32B32A32_FLOAT, 1, 1, 1, false},
        {"cube_rgba8_2x2_2mips.dds", R8G8B8A8_UNORM, 2, 2, 2, true},
    };
    for (const auto& layout : layouts)
    {
        Write("dds", layout.name,
              DirectX::EncodeDdsImage(Dds(layout.format, layout.width, layout.height, layout.mips, layout.cube)));
    }
}

// ---- Icons -----------------------------------------------------------------------------------------------------

// A 2 x 2, 32-bit bitmap entry: BITMAPINFOHEADER with twice the height, bottom-up BGRA rows, then the AND mask.
Bytes DibIcon()
{
    Bytes dib;
    PutLe(dib, 40, 4);
    PutLe(dib, 2, 4);
    // The height field counts the colour rows and the mask rows together, hence 4 for a picture 2
    // high.
    PutLe(dib, 4, 4);
    PutLe(dib, 1, 2);
    PutLe(dib, 32, 2);
    dib.resize(40, 0);
    // The bottom row is blue and green, the top row red and half-transparent white.
    dib.insert(dib.end(), {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
    // Each mask row is padded to 4 bytes, so two rows take 8 bytes.
    dib.insert(dib.end(), 8, 0);
    Bytes ico = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 32, 0};
    PutLe(ico, static_cast<uint32_t>(dib.size()), 4);
    // The bitmap starts after the 6-byte directory header and one 16-byte entry.
    PutLe(ico, 22, 4);
    ico.insert(ico.end(), dib.begin(), dib.end());
    return ico;
}

// Two entries, the larger a PNG.
Bytes PngIcon()
{
    const Bytes small = DibIcon();
    // Cuts off the 22 bytes of directory that DibIcon puts in front, leaving the bare bitmap.
    const Bytes dib(small.begin() + 22, small.end());
    const Bytes png = Png(4, 4, 4);
    Bytes ico = {0, 0, 1, 0, 2, 0};
    ico.insert(ico.end(), {2, 2, 0, 0, 1, 0, 32, 0});
    PutLe(ico, static_cast<uint32_t>(dib.size()), 4);
    // With two entries the first image starts at 6 + 2 * 16 = 38. The bitmap has 64 bytes, so the
    // PNG starts at 102; the images must be appended in this order.
    PutLe(ico, 38, 4);
    ico.insert(ico.end(), {4, 4, 0, 0, 1, 0, 32, 0});
    PutLe(ico, static_cast<uint32_t>(png.size()), 4);
    PutLe(ico, static_cast<uint32_t>(38 + dib.size()), 4);
    ico.insert(ico.end(), dib.begin(), dib.end());
    ico.insert(ico.end(), png.begin(), png.end());
    return ico;
}

// ---- Sounds ----------------------------------------------------------------------------------------------------

// A WAV of aFrames frames in the given format tag, channels and bits, the data bytes a simple ramp.
Bytes Wav(uint16_t aFormat, uint16_t aChannels, uint32_t aRate, uint16_t aBits, uint32_t aFrames,
          uint16_t aBlockAlign = 0, const Bytes& aExtra = {})
{
    // Stereo 24-bit gives 6 bytes per frame. IMA ADPCM packs samples into blocks and must pass its
    // own size, as 1 * 4 / 8 would be 0; aFrames then counts blocks, so 2 of 256 bytes make 512.
    const uint16_t blockAlign = aBlockAlign != 0 ? aBlockAlign : static_cast<uint16_t>(aChannels * aBits / 8);
    const uint32_t dataBytes = aBlockAlign != 0 ? aFrames * aBlockAlign : aFrames * blockAlign;
    Bytes fmt;
    PutLe(fmt, aFormat, 2);
    PutLe(fmt, aChannels, 2);
    PutLe(fmt, aRate, 4);
    PutLe(fmt, aRate * blockAlign, 4);
    PutLe(fmt, blockAlign, 2);
    PutLe(fmt, aBits, 2);
    // The length of the extra bytes is written only when there are some, so the plain formats keep
    // a 16-byte fmt chunk and the ADPCM one has 20.
    if (!aExtra.empty())
    {
        PutLe(fmt, static_cast<uint32_t>(aExtra.size()), 2);
        fmt.insert(fmt.end(), aExtra.begin(), aExtra.end());
    }
    Bytes out = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 64 frames of 16-bit mono give 4 + 8 + 16 + 8
    // + 128 = 164 in a file of 172 bytes.
    PutLe(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + dataBytes), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, static_cast<uint32_t>(fmt.size()), 4);
    out.insert(out.end(), fmt.begin(), fmt.end());
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    for (uint32_t i = 0; i < dataBytes; ++i)
    {
        out.push_back(static_cast<uint8_t>(i * 7));
    }
    return out;
}

void SoundSeeds(const fs::path& aGenerated)
{
    const fs::path sounds = aGenerated / "game" / "Big Vault" / "Desktop" / "Sounds";
    CopyFiles("wav", Files(sounds, ".wav", 16384));
    Write("wav", "pcm16_mono.wav", Wav(1, 1, 48000, 16, 64));
    Write("wav", "pcm16_stereo_22050.wav", Wav(1, 2, 22050, 16, 64));
    Write("wav", "pcm8_mono.wav", Wav(1, 1, 11025, 8, 64));
    Write("wav", "pcm24_stereo.wav", Wav(1, 2, 44100, 24, 32));
    Write("wav", "float32_mono.wav", Wav(3, 1, 48000, 32, 32));
    Write("wav", "alaw_mono.wav", Wav(6, 1, 8000, 8, 64));
    Write("wav", "mulaw_mono.wav", Wav(7, 1, 8000, 8, 64));
    // The extra bytes are the samples per block, 0x01f9 = 505: one in the 4-byte block header and
    // two in each of the other 252 bytes.
    Write("wav", "ima_adpcm_mono.wav", Wav(0x11, 1, 22050, 4, 2, 256, {0xf9, 0x01}));

    Write("ogg", "tone_mono.ogg", SoundGen::WriteOggVorbis());
    SoundGen::OggVorbisOptions other;
    other.mySampleRate = 22050;
    other.myBlocks = 3;
    other.myToneBin = 100;
    // The empty last entry gives the reader a comment of length zero.
    other.myComments = {"ARTIST=vesk", "TITLE=short", ""};
    Write("ogg", "short_22050.ogg", SoundGen::WriteOggVorbis(other));

    const fs::path banks = aGenerated / "game" / "Big Vault" / "Desktop";
    CopyFiles("bank", {banks / "Master.bank", banks / "Master.strings.bank"});
}

// ---- Fonts, shaders and JSON files ---------------------------------------------------------------------------

void FontSeeds(const fs::path& aGenerated)
{
    const Bytes font = ReadFile(aGenerated / "engine" / "Text" / "arial.ttf");
    // Point size (little-endian 16 bits), border, then the file.
    for (const auto& [name, size, border] : {std::tuple{"size14.bin", 14, 0}, std::tuple{"size40_border2.bin", 40, 2}})
    {
        // The high byte of the point size is fixed at 0, so sizes listed here must stay below 256.
        Bytes seed = {static_cast<uint8_t>(size), 0, static_cast<uint8_t>(border)};
        seed.insert(seed.end(), font.begin(), font.end());
        Write("font", name, seed);
    }
}

// The parts of the scene and object definition targets' inputs are joined with NUL bytes.
void Join(const std::string& aTarget, const std::string& aName, const std::vector<std::string>& aParts)
{
    std::string joined;
    for (const std::string& part : aParts)
    {
        // The test looks at the joined text, so empty parts at the front add no separator. "a" and
        // "b" become "a\0b", which SplitAtNul cuts apart again.
        if (!joined.empty())
        {
            joined.push_back('\0');
        }
        joined += part;
    }
    Write(aTarget, aName, joined);
}

std::string Text(const fs::path& aPath)
{
    const Bytes bytes = ReadFile(aPath);
    return std::string(bytes.begin(), bytes.end());
}

void JsonSeeds(const fs::path& aSource)
{
    const fs::path content = aSource / "content";
    const fs::path sceneFixtures = aSource / "tests" / "Engine" / "vesk" / "scene" / "fixtures" / "assets";
    CopyFiles("settings", {content / "settings" / "Game.json"});
    CopyFiles("npcs", {content / "game" / "NPCS.json"});
    Write("npcs", "default.json", GetDefaultNpcFileText());
    CopyFiles("canvas", Files(content / "game" / "Canvases", ".canvas"));
    CopyFiles("canvas", Files(aSource / "tests" / "Engine" / "vesk" / "UI" / "fixtures", ".canvas"));
    Write("level_colors", "default.json", YLevelColors::GetDefaultFileText());

    std::vector<std::string> definitions;
    for (const fs::path& file : Files(content / "game" / "Objects", ".kvo"))
    {
        definitions.push_back(Text(file));
    }
    for (const fs::path& file : Files(sceneFixtures / "Objects", ".kvo"))
    {
        definitions.push_back(Text(file));
    }
    // All definitions go into one seed, so content and fixture objects are read together.
    Join("definitions", "content_and_fixtures.kvo", definitions);

    // Every emitter the game ships.
    CopyFiles("particles", Files(content / "game", ".kvp"));
}

// Every scene folder of the game's content, the generated main level and the scene fixtures, each object file as
// "<file name>\n<text>". The target reads at most 16 files, so a larger folder gives a seed for each 16 of them.
void SceneSeeds(const fs::path& aSource, const fs::path& aGenerated)
{
    constexpr size_t FILES_PER_SEED = 16;
    const fs::path castle =
        aSource / "tests" / "Engine" / "vesk" / "scene" / "fixtures" / "assets" / "Levels" / "Castle.leveldata";
    std::vector<fs::path> folders = {aGenerated / "game" / "MainGame.leveldata", castle};
    for (const auto& entry : fs::directory_iterator(aSource / "content" / "game"))
    {
        if (entry.is_directory() && entry.path().extension() == ".leveldata")
        {
            folders.push_back(entry.path());
        }
    }
    for (const fs::path& folder : folders)
    {
        std::vector<fs::path> files = Files(folder, "");
        // Directory order is unspecified; without sorting, the files grouped in each numbered seed
        // could change from one machine to the next.
        std::sort(files.begin(), files.end());
        // A folder with 40 files gives three seeds, numbered 0 to 2, with 16, 16 and 8 files.
        for (size_t first = 0; first < files.size(); first += FILES_PER_SEED)
        {
            std::vector<std::string> objects;
            for (size_t i = first; i < std::min(files.size(), first + FILES_PER_SEED); ++i)
            {
                objects.push_back(files[i].filename().string() + "\n" + Text(files[i]));
            }
            Join("scene", folder.stem().string() + "_" + std::to_string(first / FILES_PER_SEED) + ".scene", objects);
        }
    }
}
// The test fixtures' skinned, animated bar and a textured quad in each encoding the reader knows.
void FbxSeeds()
{
    FbxGen::Scene quad;
    FbxGen::NodeDesc node;
    node.myName = "Quad";
    node.myType = "Mesh";
    // The mesh index and the material name refer to the lists filled below, so mesh 0 and "Stone"
    // must stay in step with them.
    node.myMesh = 0;
    node.myMaterials = {"Stone"};
    quad.myNodes = {node};
    quad.myMeshes = {Orv::Test::MakeQuadMesh()};
    FbxGen::TextureDesc texture;
    texture.myName = "Stone";
    texture.myFileName = "Textures/T_Stone_C.dds";
    texture.myRelativeFileName = texture.myFileName;
    quad.myMaterials = {{"Stone", {{"DiffuseColor", texture}}}};
    using Orv::Test::FbxFormat;
    // Each encoding gets both scenes, eight files in all, with the format name in the suffix
    // keeping them apart.
    for (const FbxFormat format :
         {FbxFormat::Binary7400, FbxFormat::Binary7400Zlib, FbxFormat::Binary7500Zlib, FbxFormat::Ascii})
    {
        const std::string suffix = std::string("_") + Orv::Test::FbxFormatName(format) + ".fbx";
        Write("fbx", "skinned_bar" + suffix, Orv::Test::FbxBytes(Orv::Test::MakeSkinnedBar(), format));
        Write("fbx", "textured_quad" + suffix, Orv::Test::FbxBytes(quad, format));
    }
}
} // namespace

int main(int aArgc, char** aArgv)
{
    if (aArgc != 4)
    {
        std::fprintf(stderr, "usage: orv_fuzz_seeds <output folder> <source folder> <generated folder>\n");
        return 2;
    }
    gOutput = aArgv[1];
    const fs::path source = aArgv[2];
    const fs::path generated = aArgv[3];
    std::error_code error;
    // Deletes the whole output folder with everything in it, so seeds no longer generated do not
    // linger. It must run before any seed is written.
    fs::remove_all(gOutput, error);

    ImageSeeds(generated);
    TargaSeeds();
    DdsSeeds(generated);
    Write("icon", "T_icon.ico", ReadFile(generated / "T_icon.ico"));
    Write("icon", "dib_2x2.ico", DibIcon());
    Write("icon", "dib_and_png.ico", PngIcon());
    SoundSeeds(generated);
    FontSeeds(generated);
    CopyFiles("shader_stage", Files(generated / "cooked" / "shaders", ".cso"));
    JsonSeeds(source);
    SceneSeeds(source, generated);
    FbxSeeds();
    // 1 means that at least one step reported a problem, though the other seeds were still
    // written; 2 is kept for wrong arguments.
    return gOk ? 0 : 1;
}
