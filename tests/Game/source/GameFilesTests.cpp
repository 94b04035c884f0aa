// The game's own files: finding them as Windows would, the missing-or-empty rule and the whole-file writer.
#include "GameTestSupport.h"

#include "GameFiles.h"

#include "vesk/core/ReportOnce.h"

#include <filesystem>

using namespace GameTest;

namespace
{
class GameFilesTest : public GameFixture
{
};

TEST_F(GameFilesTest, FindsAFileByNameIgnoringCaseAndNamesTheLiteralOneOtherwise)
{
    myFolder.Write("npcs.JSON", "{}");
    EXPECT_EQ(FindGameFile("NPCS.json"), myFolder.GetPath() / "npcs.JSON");
    EXPECT_EQ(FindGameFile("YLevelColors.json"), myFolder.GetPath() / "YLevelColors.json");
}

TEST_F(GameFilesTest, MissingOrEmptyMeansTheDefault)
{
    myFolder.Write("empty.json", "");
    myFolder.Write("full.json", " ");
    EXPECT_TRUE(IsMissingOrEmpty(myFolder.GetPath() / "absent.json"));
    EXPECT_TRUE(IsMissingOrEmpty(myFolder.GetPath() / "empty.json"));
    EXPECT_FALSE(IsMissingOrEmpty(myFolder.GetPath() / "full.json"));
    EXPECT_EQ(ReadWholeFile(myFolder.GetPath() / "full.json"), " ");
    EXPECT_EQ(ReadWholeFile(myFolder.GetPath() / "absent.json"), "");
}

TEST_F(GameFilesTest, AWriteReplacesTheFileWholeAndAFailedOneKeepsTheEarlierFile)
{
    const std::filesystem::path file = myFolder.GetPath() / "NPCS.json";
    ASSERT_TRUE(WriteWholeFile(file, "first"));
    ASSERT_TRUE(WriteWholeFile(file, "second, longer"));
    EXPECT_EQ(ReadWholeFile(file), "second, longer");
    EXPECT_FALSE(std::filesystem::exists(myFolder.GetPath() / "NPCS.json.tmp"));

    // The temporary name is taken by a folder, so nothing can be written: the earlier file stays as it was.
    myFolder.MakeFolder("NPCS.json.tmp");
    std::string reason;
    EXPECT_FALSE(WriteWholeFile(file, "third", &reason));
    EXPECT_EQ(reason, "cannot create " + file.string() + ".tmp: Is a directory");
    EXPECT_EQ(ReadWholeFile(file), "second, longer");
    EXPECT_TRUE(std::filesystem::is_directory(myFolder.GetPath() / "NPCS.json.tmp"));

    // Nor can a file be renamed over a folder: the temporary goes, the folder stays.
    myFolder.MakeFolder("Taken");
    EXPECT_FALSE(WriteWholeFile(myFolder.GetPath() / "Taken", "text", &reason));
    EXPECT_EQ(reason.rfind("cannot rename " + (myFolder.GetPath() / "Taken.tmp").string() + " to ", 0), 0u) << reason;
    EXPECT_TRUE(std::filesystem::is_directory(myFolder.GetPath() / "Taken"));
    EXPECT_FALSE(std::filesystem::exists(myFolder.GetPath() / "Taken.tmp"));

    // A default that cannot be written is told once with its reason; the earlier file stays.
    Orv::ReportOnceTest::Forget();
    testing::internal::CaptureStdout();
    WriteDefaultFile(file, "default");
    WriteDefaultFile(file, "default");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to write " + file.string() + " (cannot create " +
                                                          file.string() +
                                                          ".tmp: Is a directory); its default content is used "
                                                          "without being saved\n");
    EXPECT_EQ(ReadWholeFile(file), "second, longer");
}
} // namespace
