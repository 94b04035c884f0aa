// The generated pictures, DDS files with their mips as the game loads them: the same bytes on every run, every
// sheet of the size and grid its manifest record gives with a picture in each listed cell and clear gutters around
// it, every frame the game's clips play present in its sheet, and the sized level textures of the size asked for.
#include "LevelTextures.h"
#include "support/TempFolder.h"

#include "DirectXTex/DdsFile.h"
#include "DirectXTex/MipChain.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
const std::filesystem::path GENERATED = ORV_GENERATED_DIR;
const std::filesystem::path GAME = GENERATED / "game";

std::string ReadBytes(const std::filesystem::path& aPath)
{
    std::ifstream file(aPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

nlohmann::json Manifest()
{
    return nlohmann::json::parse(ReadBytes(ORV_ART_MANIFEST));
}

struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    unsigned char Alpha(int aX, int aY) const { return rgba[(static_cast<size_t>(aY) * width + aX) * 4 + 3]; }
};

// The top level of a picture as the game loads it: an sRGB DDS file with its full mip chain. A file of any other
// form fails the calling test and gives no pixels.
Pixels Load(const std::filesystem::path& aPath)
{
    Pixels pixels;
    DirectX::DdsImage image;
    std::string error;
    if (!DirectX::ReadDdsImage(aPath, image, error))
    {
        ADD_FAILURE() << aPath << ": " << error;
        return pixels;
    }
    EXPECT_EQ(image.myFormat, DirectX::DdsFormat::R8G8B8A8_UNORM_SRGB) << aPath;
    EXPECT_EQ(image.myMipLevels, DirectX::FullMipCount(image.myWidth, image.myHeight)) << aPath;
    pixels.width = static_cast<int>(image.myWidth);
    pixels.height = static_cast<int>(image.myHeight);
    pixels.rgba.assign(image.myBytes.begin(),
                       image.myBytes.begin() + static_cast<std::ptrdiff_t>(size_t{image.myWidth} * image.myHeight * 4));
    return pixels;
}

// A sheet and the frames a clip plays on it, written as the clip tables give them (1-based).
struct ClipUse
{
    std::string sheet;
    const char* clip;
    std::vector<int> frames;
};

const char* const PLAYER0 = "Sprites/Player/T_Player0.dds";
const char* const PLAYER1 = "Sprites/Player/T_Player1.dds";
const char* const PLAYER2 = "Sprites/Player/T_Player2.dds";
const char* const PLAYER3 = "Sprites/Player/T_Player3.dds";
const char* const PLAYER4 = "Sprites/Player/T_Player4.dds";

// The clips of normal play, which run on the dress, mini-skirt and boots sheets.
const std::vector<std::pair<const char*, std::vector<int>>> NORMAL_CLIPS = {
    {"Idle", {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}},
    {"LongIdle", {5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8}},
    {"Walking", {9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14}},
    {"SquattingStart", {17, 17, 17, 18, 18, 18, 19, 19, 19, 20, 20, 20}},
    {"CeilingBounce", {21, 22, 22, 22}},
    {"WallBounce", {23, 24, 24, 24}},
    {"Jumping", {25, 25, 25, 26, 26, 26, 27, 27, 27, 28, 28, 28, 29, 29, 29, 30, 30, 30, 31, 31, 31}},
    {"Falling", {33, 33, 33, 34, 34, 34, 35, 35, 35}},
    {"Land", {36, 36, 36, 37, 37, 37}},
    {"DeadFloor", {41, 41, 41, 42, 42, 42, 43, 43, 43, 44, 44, 44, 45, 45, 45, 46, 46, 46, 47, 47, 47}},
    {"DeadSides", {23, 24, 24, 24, 45, 45, 45, 46, 46, 46, 47, 47, 47}},
    {"DeadRoof", {21, 22, 22, 22, 45, 45, 45, 46, 46, 46, 47, 47, 47}},
    {"SquattingLoop", {20, 21, 22}},
    {"FailJumpStart", {19, 19, 25, 25}},
    {"FailJumpEnd", {26, 26, 27, 27, 28, 28, 29, 29, 30, 30}},
    {"WalkW3", {9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14}},
    {"IdleW3", {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}},
    {"LongIdleW1", {5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8}},
};

std::vector<ClipUse> ClipUses()
{
    std::vector<ClipUse> uses;
    for (const char* sheet : {PLAYER0, PLAYER2, PLAYER3})
    {
        for (const auto& [clip, frames] : NORMAL_CLIPS)
        {
            uses.push_back({sheet, clip, frames});
        }
    }
    const auto repeat = [](std::vector<int> aHead, int aFrame, int aTimes) {
        aHead.insert(aHead.end(), static_cast<size_t>(aTimes), aFrame);
        return aHead;
    };
    // The sword scenes: the idle before them and the walk toward the knight on the dress sheet, the rest on the
    // sword sheet, the walk and the jump after the cut on the mini-skirt sheet.
    uses.push_back({PLAYER0, "IdleW1", {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}});
    uses.push_back({PLAYER0, "WalkW1", {9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14}});
    uses.push_back({PLAYER1, "Surprise", repeat({41, 41, 42, 42, 42, 43, 43, 43, 44, 44, 44}, 45, 12)});
    uses.push_back({PLAYER1, "LookUp", repeat({1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, 5, 18)});
    uses.push_back({PLAYER1, "LookDown", repeat({9, 9, 9, 10, 10, 10, 11, 11, 11}, 12, 12)});
    uses.push_back({PLAYER1, "FindSword", repeat({17, 17, 17, 17, 17, 18, 18, 18, 19, 19, 19, 20, 20}, 21, 15)});
    std::vector<int> slice =
        repeat({25, 25, 25, 26, 26, 26, 27, 27, 27, 28, 28, 28, 29, 29, 29, 30, 30, 30, 31, 31, 31}, 32, 7);
    slice.insert(slice.end(), {33, 33, 34, 34});
    uses.push_back({PLAYER1, "SliceDress", repeat(slice, 35, 12)});
    uses.push_back({PLAYER2, "WalkW2", {9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14}});
    uses.push_back({PLAYER2, "ChargeJumpW2", repeat({18, 18, 19, 19}, 20, 6)});
    uses.push_back(
        {PLAYER2, "JumpW2", {25, 25, 25, 26, 26, 26, 33, 33, 33, 34, 34, 34, 35, 35, 35, 36, 36, 36, 37, 37, 37}});
    uses.push_back({PLAYER2, "IdleW2", {1, 1, 1}});
    uses.push_back({PLAYER4, "PickUpBoots", repeat({17, 17, 17, 17, 17, 18, 18, 18, 19, 19, 19, 20, 20}, 21, 15)});
    uses.push_back(
        {PLAYER4, "PutOnBoots", repeat(repeat(repeat({25, 25, 26, 26, 27, 27, 28, 28}, 29, 12), 30, 3), 31, 12)});
    // The credits walk on the boots sheet.
    uses.push_back({PLAYER3, "Walk", {9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14}});

    uses.push_back({"Sprites/Enemies/T_Flyer.dds", "FlyingIdle", {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
                                                                  7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2}});
    uses.push_back({"Sprites/Enemies/T_Flyer.dds", "Dying", {9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15}});
    uses.push_back({"Sprites/Enemies/T_Spitter.dds", "Idle", {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}});
    uses.push_back({"Sprites/Enemies/T_Spitter.dds", "Charge", {5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9}});
    uses.push_back({"Sprites/Enemies/T_Spitter.dds",
                    "Spitting",
                    {10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15}});
    uses.push_back({"Sprites/Enemies/T_Spitter.dds", "Rest", {16, 16, 16, 17, 17, 17, 18, 18, 18, 19, 19, 19,
                                                              20, 20, 20, 21, 21, 21, 22, 22, 22, 23, 23, 23}});
    uses.push_back({"Sprites/Enemies/T_Projectile.dds", "Spiral", {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}});
    uses.push_back({"Sprites/Objects/T_Checkpoint.dds",
                    "IdleUnbroken",
                    {9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15, 16, 16, 16}});
    uses.push_back({"Sprites/Objects/T_Checkpoint.dds",
                    "IdleBroken",
                    {17, 17, 17, 18, 18, 18, 19, 19, 19, 20, 20, 20, 21, 21, 21, 22, 22, 22, 23, 23, 23, 24, 24, 24}});
    uses.push_back({"Sprites/Objects/T_Checkpoint.dds", "Break", {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5}});
    // Every NPC plays an idle and a talking clip; the knight also "Hit", the shabby knight "Walk".
    for (const char* id :
         {"NpcGuard", "NpcFisher", "NpcHermit", "NpcKnight", "NpcMiner", "NpcShitKnight", "HardcoreCheckpoint"})
    {
        const std::string path = std::string("Sprites/Characters/T_") + id + ".dds";
        uses.push_back({path, "Idle", {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}});
        uses.push_back({path, "Talking", {17, 17, 18, 18, 19, 19, 20, 20}});
    }
    uses.push_back({"Sprites/Characters/T_NpcKnight.dds", "Hit", {5, 6, 7, 8}});
    uses.push_back({"Sprites/Characters/T_NpcShitKnight.dds",
                    "Walk",
                    {9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14}});
    uses.push_back({"Sprites/Characters/T_Prince.dds", "Idle", {1, 1, 1, 2, 2, 2, 3, 3, 3}});
    uses.push_back({"Sprites/Characters/T_Prince.dds",
                    "Walk",
                    {9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14}});
    uses.push_back({"Sprites/Characters/T_Prince.dds", "Talk", {5, 5, 5, 6, 6, 6, 7, 7, 7}});
    uses.push_back({"Sprites/T_QuillhornLogo.dds", "Idle", {1, 2}});
    uses.push_back({"Sprites/Objects/T_Torch.dds", "Animation", {1, 2, 3, 4, 5, 6, 7, 8}});
    uses.push_back({"Sprites/Objects/T_Waterfall.dds", "Animation", {1, 2, 3, 4, 5, 6}});
    uses.push_back({"Sprites/Weather/T_Rain.dds", "Animation", {1, 2, 3, 4}});
    return uses;
}

// The cell grids the animators are built with.
struct Grid
{
    const char* sheet;
    int cellWidth;
    int cellHeight;
    int width; // 0: any whole number of cells
    int height;
};

const Grid GRIDS[] = {
    {PLAYER0, 128, 128, 1024, 768},
    {PLAYER1, 128, 128, 1024, 768},
    {PLAYER2, 128, 128, 1024, 768},
    {PLAYER3, 128, 128, 1024, 768},
    {PLAYER4, 128, 128, 1024, 768},
    {"Sprites/Enemies/T_Flyer.dds", 256, 128, 1024, 512},
    {"Sprites/Enemies/T_Spitter.dds", 128, 256, 1024, 768},
    {"Sprites/Enemies/T_Projectile.dds", 128, 128, 0, 0},
    {"Sprites/Objects/T_Checkpoint.dds", 128, 128, 0, 0},
    {"Sprites/Characters/T_NpcKnight.dds", 128, 128, 0, 0},
    {"Sprites/Characters/T_Prince.dds", 256, 256, 0, 0},
    {"Sprites/T_QuillhornLogo.dds", 512, 512, 1024, 512},
    {"Sprites/Objects/T_Torch.dds", 64, 128, 512, 128},
    {"Sprites/Objects/T_Waterfall.dds", 128, 512, 768, 512},
    {"Sprites/Weather/T_Rain.dds", 256, 256, 1024, 256},
};
} // namespace

TEST(GameContentGenerator, TwoRunsWriteTheSameBytesAndTheFilesTheManifestNames)
{
    // The build ran the generator once; a second run into a fresh folder must match it file for file.
    Orv::Test::TempFolder folder;
    const std::filesystem::path game = folder.GetPath() / "game";
    const std::filesystem::path manifest = folder.GetPath() / "ArtManifest.json";
    const std::string command = std::string("\"") + ORV_GAMECONTENT_EXE + "\" \"" + game.string() + "\" \"" +
                                folder.GetPath().string() + "\" --fonts \"" + ORV_ART_FONTS_DIR + "\" --manifest \"" +
                                manifest.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadBytes(manifest), ReadBytes(ORV_ART_MANIFEST));
    const std::string icon = ReadBytes(folder.GetPath() / "T_icon.ico");
    EXPECT_EQ(icon, ReadBytes(GENERATED / "T_icon.ico"));
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".dds")
        {
            continue;
        }
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), game);
        EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(GAME / relative)) << relative;
        written.insert(relative.generic_string());
    }

    // Every picture written is a sheet of the fresh manifest, of the size it records (read from the file's own
    // header: after "DDS " and the header's size, 124, a DDS header gives height and width, little-endian, at
    // bytes 12 and 16), and every sheet has its file.
    const auto u32 = [](const std::string& aBytes, size_t aAt, bool aBigEndian) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
        {
            const uint32_t byte = static_cast<uint8_t>(aBytes[aAt + i]);
            value |= aBigEndian ? byte << (8 * (3 - i)) : byte << (8 * i);
        }
        return value;
    };
    std::set<std::string> listed;
    const nlohmann::json fresh = nlohmann::json::parse(ReadBytes(manifest));
    for (const nlohmann::json& sheet : fresh["sheets"])
    {
        const std::string path = sheet["path"];
        listed.insert(path);
        SCOPED_TRACE(path);
        const std::string bytes = ReadBytes(game / path);
        ASSERT_GE(bytes.size(), 24u);
        EXPECT_EQ(bytes.substr(0, 4), "DDS ");
        EXPECT_EQ(u32(bytes, 4, false), 124u);
        EXPECT_EQ(u32(bytes, 12, false), sheet["height"].get<uint32_t>());
        EXPECT_EQ(u32(bytes, 16, false), sheet["width"].get<uint32_t>());
    }
    EXPECT_EQ(written, listed);

    // The icon: reserved 0, type 1 (icon), one entry of 64 x 64 at 32 bits whose PNG data fills the rest of the
    // file from byte 22 on.
    ASSERT_GT(icon.size(), 22u + 24u);
    EXPECT_EQ(u32(icon, 0, false), 1u << 16);
    EXPECT_EQ(icon.substr(4, 6), std::string("\x01\x00\x40\x40\x00\x00", 6));
    EXPECT_EQ(u32(icon, 10, false), 1u | 32u << 16); // one plane, 32 bits a pixel
    EXPECT_EQ(u32(icon, 14, false), static_cast<uint32_t>(icon.size() - 22u));
    EXPECT_EQ(u32(icon, 18, false), 22u);
    EXPECT_EQ(icon.substr(22, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(u32(icon, 22 + 16, true), 64u);
    EXPECT_EQ(u32(icon, 22 + 20, true), 64u);
}

TEST(GameContentGenerator, EverySheetHasItsSizeFilledCellsAndClearGutters)
{
    const nlohmann::json manifest = Manifest();
    ASSERT_GT(manifest["sheets"].size(), 60u);
    for (const nlohmann::json& sheet : manifest["sheets"])
    {
        const std::string path = sheet["path"];
        SCOPED_TRACE(path);
        const Pixels pixels = Load(GAME / path);
        ASSERT_EQ(pixels.width, sheet["width"].get<int>());
        ASSERT_EQ(pixels.height, sheet["height"].get<int>());
        const int cw = sheet["cellWidth"];
        const int ch = sheet["cellHeight"];
        ASSERT_EQ(pixels.width % cw, 0);
        ASSERT_EQ(pixels.height % ch, 0);
        const int columns = pixels.width / cw;
        const int count = columns * (pixels.height / ch);
        const std::set<int> listed(sheet["cells"].begin(), sheet["cells"].end());
        const bool isSheet = count > 1;
        // A picture one cell deep along an axis it repeats along is painted to its edges there: each copy meets
        // the next without a clear band between them.
        const bool seamlessX = sheet["tilesX"].get<bool>() && pixels.width == cw;
        const bool seamlessY = sheet["tilesY"].get<bool>() && pixels.height == ch;
        for (int cell = 1; cell <= count; ++cell)
        {
            const int x0 = ((cell - 1) % columns) * cw;
            const int y0 = ((cell - 1) / columns) * ch;
            bool filled = false;
            bool gutterClear = true;
            int top = 0;
            int bottom = 0;
            int left = 0;
            int right = 0;
            for (int y = 0; y < ch; ++y)
            {
                for (int x = 0; x < cw; ++x)
                {
                    const bool opaque = pixels.Alpha(x0 + x, y0 + y) != 0;
                    filled = filled || opaque;
                    const bool inGutter =
                        (!seamlessX && (x < 2 || x >= cw - 2)) || (!seamlessY && (y < 2 || y >= ch - 2));
                    gutterClear = gutterClear && !(opaque && inGutter);
                    top += (opaque && y == 0) ? 1 : 0;
                    bottom += (opaque && y == ch - 1) ? 1 : 0;
                    left += (opaque && x == 0) ? 1 : 0;
                    right += (opaque && x == cw - 1) ? 1 : 0;
                }
            }
            EXPECT_EQ(filled, listed.contains(cell)) << "cell " << cell;
            if (isSheet)
            {
                EXPECT_TRUE(gutterClear) << "cell " << cell;
            }
            if (listed.contains(cell) && seamlessY)
            {
                EXPECT_GT(top, 0) << "cell " << cell << ": clear band at its top";
                EXPECT_GT(bottom, 0) << "cell " << cell << ": clear band at its bottom";
            }
            if (listed.contains(cell) && seamlessX)
            {
                EXPECT_GT(left, 0) << "cell " << cell << ": clear band at its left";
                EXPECT_GT(right, 0) << "cell " << cell << ": clear band at its right";
            }
        }
    }
}

TEST(GameContentGenerator, EveryClipFrameIsAFilledCellOfItsSheet)
{
    const nlohmann::json manifest = Manifest();
    std::map<std::string, nlohmann::json> byPath;
    for (const nlohmann::json& sheet : manifest["sheets"])
    {
        byPath[sheet["path"]] = sheet;
    }
    for (const Grid& grid : GRIDS)
    {
        SCOPED_TRACE(grid.sheet);
        ASSERT_TRUE(byPath.contains(grid.sheet));
        const nlohmann::json& sheet = byPath[grid.sheet];
        EXPECT_EQ(sheet["cellWidth"].get<int>(), grid.cellWidth);
        EXPECT_EQ(sheet["cellHeight"].get<int>(), grid.cellHeight);
        if (grid.width != 0)
        {
            EXPECT_EQ(sheet["width"].get<int>(), grid.width);
            EXPECT_EQ(sheet["height"].get<int>(), grid.height);
        }
    }
    for (const ClipUse& use : ClipUses())
    {
        SCOPED_TRACE(use.sheet + " " + use.clip);
        ASSERT_TRUE(byPath.contains(use.sheet));
        const nlohmann::json& sheet = byPath[use.sheet];
        const std::set<int> cells(sheet["cells"].begin(), sheet["cells"].end());
        const int count = (sheet["width"].get<int>() / sheet["cellWidth"].get<int>()) *
                          (sheet["height"].get<int>() / sheet["cellHeight"].get<int>());
        for (const int frame : use.frames)
        {
            EXPECT_TRUE(frame >= 1 && frame <= count && cells.contains(frame)) << "frame " << frame;
        }
    }
}

TEST(GameContentGenerator, LevelTexturesHaveTheAskedSizeAtTwoUnitsPerPixel)
{
    struct Case
    {
        float width;
        float height;
        int pixelsX;
        int pixelsY;
    };
    const Case cases[] = {{600.0f, 100.0f, 300, 50}, {1.0f, 1.0f, 1, 1}, {3203.0f, 100.0f, 1602, 50}};
    for (const Case& c : cases)
    {
        for (const GameArt::PlatformStyle style :
             {GameArt::PlatformStyle::Grass, GameArt::PlatformStyle::Stone, GameArt::PlatformStyle::Wood,
              GameArt::PlatformStyle::Brick, GameArt::PlatformStyle::Cave})
        {
            const GameArt::Image image = GameArt::PlatformTexture(c.width, c.height, style, 7);
            EXPECT_EQ(image.width, c.pixelsX);
            EXPECT_EQ(image.height, c.pixelsY);
        }
        const GameArt::Image wall = GameArt::WallTexture(c.width, c.height, GameArt::WallStyle::Brick, 7);
        EXPECT_EQ(wall.width, c.pixelsX);
        EXPECT_EQ(wall.height, c.pixelsY);
        const GameArt::Image back = GameArt::BackgroundTexture(c.width, c.height, GameArt::BackgroundStyle::Cliff, 7);
        EXPECT_EQ(back.width, c.pixelsX);
        EXPECT_EQ(back.height, c.pixelsY);
    }
    // A slab is opaque inside its rounded corners; a spike strip is clear above its spikes' points.
    const GameArt::Image slab = GameArt::PlatformTexture(600.0f, 100.0f, GameArt::PlatformStyle::Stone, 1);
    EXPECT_EQ(slab.Get(150, 25).a, 255);
    EXPECT_EQ(slab.Get(0, 0).a, 0);
    const GameArt::Image spikes = GameArt::SpikeTexture(240.0f, 40.0f, 1);
    EXPECT_EQ(spikes.Get(0, 0).a, 0);
    EXPECT_EQ(spikes.Get(60, 19).a, 255);

    Orv::Test::TempFolder folder;
    const std::filesystem::path a = folder.GetPath() / "a.dds";
    const std::filesystem::path b = folder.GetPath() / "sub" / "b.dds";
    ASSERT_TRUE(GameArt::MakePlatformTexture(a, 400.0f, 100.0f, GameArt::PlatformStyle::Grass, 42));
    ASSERT_TRUE(GameArt::MakePlatformTexture(b, 400.0f, 100.0f, GameArt::PlatformStyle::Grass, 42));
    EXPECT_EQ(ReadBytes(a), ReadBytes(b));
    // The file's top level is the picture as drawn, its alpha included, byte for byte.
    const Pixels loaded = Load(a);
    EXPECT_EQ(loaded.width, 200);
    EXPECT_EQ(loaded.height, 50);
    const GameArt::Image drawn = GameArt::PlatformTexture(400.0f, 100.0f, GameArt::PlatformStyle::Grass, 42);
    const auto* drawnBytes = reinterpret_cast<const unsigned char*>(drawn.pixels.data());
    EXPECT_TRUE(std::equal(loaded.rgba.begin(), loaded.rgba.end(), drawnBytes, drawnBytes + drawn.pixels.size() * 4));
    // A path below a file cannot be written: the call fails and leaves nothing behind.
    EXPECT_FALSE(GameArt::MakeWallTexture(a / "c.dds", 200.0f, 300.0f, GameArt::WallStyle::Rock, 1));
    EXPECT_FALSE(std::filesystem::exists(a.string() + "/c.dds.tmp"));
}
