/*
 * Checks how asset paths written in Windows style are matched to files on a disk that tells upper
 * from lower case. ToGenericPath is tested on text alone. The ResolveOnDisk tests first write real
 * files into the fixture's temporary folder, then compare the spelling that comes back, for
 * relative and absolute paths; Exists and IsRegularFile are checked against the same files.
 */
#include "WinFS/AssetPath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
TEST(ToGenericPath, SeparatorsBecomeSlashesAndFold)
{
    const struct
    {
        const char* input;
        const char* expected;
    } rows[] = {
        {"", ""},
        {"Scenes\\MainGame.kvs", "Scenes/MainGame.kvs"},
        {"a//b\\\\c", "a/b/c"},
        {"game/\\Big Vault/Desktop/", "game/Big Vault/Desktop/"},
        {"\\\\server", "/server"},
        {"C:\\Textures\\x.dds", "C:/Textures/x.dds"},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(WinFS::ToGenericPath(row.input), row.expected) << row.input;
    }
}

class ResolveOnDisk : public testing::Test
{
protected:
    Orv::Test::TempFolder myFolder{true};
};

TEST_F(ResolveOnDisk, MatchesEachComponentIgnoringCase)
{
    // Data holds pairs that differ only in case, so the disk must tell case apart. "data/b.TXT"
    // equals neither b.txt nor B.txt; B.txt wins because 'B' (66) sorts before 'b' (98).
    myFolder.Write("textures/Sprites/player.dds", "x");
    myFolder.Write("Data/a.txt", "x");
    myFolder.Write("Data/A.TXT", "x");
    myFolder.Write("Data/b.txt", "x");
    myFolder.Write("Data/B.txt", "x");

    const struct
    {
        const char* input;
        const char* expected;
    } rows[] = {
        {"Textures\\Sprites\\PLAYER.DDS", "textures/Sprites/player.dds"},
        {"TEXTURES/sprites/player.dds", "textures/Sprites/player.dds"},
        {"textures/Sprites/player.dds", "textures/Sprites/player.dds"},
        // The given spelling wins over other case variants.
        {"data/A.TXT", "Data/A.TXT"},
        // Otherwise the first match in sorted order.
        {"data/b.TXT", "Data/B.txt"},
        // A missing tail keeps its spelling from the first component that matches nothing.
        {"Textures/New/File.TXT", "textures/New/File.TXT"},
        {"missing/Thing", "missing/Thing"},
        {"./Textures/../textures/Sprites", "./textures/../textures/Sprites"},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(WinFS::ResolveOnDisk(std::string_view(row.input)).string(), row.expected) << row.input;
    }
}

TEST_F(ResolveOnDisk, AbsolutePathsResolveTooAndExistsFollowsTheRules)
{
    myFolder.Write("Models/Knight.FBX", "x");
    const std::filesystem::path absolute = myFolder.GetPath() / "models" / "knight.fbx";
    EXPECT_EQ(WinFS::ResolveOnDisk(absolute), myFolder.GetPath() / "Models" / "Knight.FBX");
    EXPECT_TRUE(WinFS::Exists("MODELS\\knight.fbx"));
    // "models" is a folder here; the two calls differ only in the second argument.
    EXPECT_TRUE(WinFS::Exists("models", true));
    EXPECT_FALSE(WinFS::Exists("models", false));
    EXPECT_TRUE(WinFS::IsRegularFile("models/KNIGHT.fbx"));
    EXPECT_FALSE(WinFS::Exists("models/other.fbx"));
    // An empty path counts as missing, not as the current folder.
    EXPECT_FALSE(WinFS::Exists(""));
}
} // namespace
