// Tests of "NPCS.json": the default file written when it is missing or empty, the reading of one NPC's entry,
// and the JSON library's errors for broken files.
#include "NpcFile.h"

#include "StoryTestSupport.h"

#include <cfloat>
#include <nlohmann/json.hpp>

using namespace StoryTest;

namespace
{
class NpcFileTest : public GameFixture
{
protected:
    std::filesystem::path File() const { return myFolder.GetPath() / "NPCS.json"; }
};

std::string ReadBack(const std::filesystem::path& aFile)
{
    std::ifstream stream(aFile, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}
} // namespace

TEST_F(NpcFileTest, MissingOrEmptyFileGetsTheDefaultWrittenWhole)
{
    const std::string golden = ReadFixture("DefaultNPCS.json");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(GetDefaultNpcFileText(), golden);

    // Missing: written, and the document used is the one written.
    const nlohmann::json document = LoadNpcDocument(File());
    EXPECT_EQ(ReadBack(File()), golden);
    EXPECT_FALSE(std::filesystem::exists(myFolder.GetPath() / "NPCS.json.tmp"));
    NpcData data;
    ASSERT_TRUE(FindNpcData(document, "ExampleNPC", data));
    EXPECT_EQ(data.myTextCharTime, 0.05f);
    EXPECT_EQ(data.myDialoguePauseTime, 0.25f);
    EXPECT_FALSE(data.myRandomizeDialogueOrder);
    EXPECT_EQ(data.myDialogues, (std::vector<std::string>{"Hello there!", "Nice weather today."}));
    EXPECT_EQ(data.myIdleFrames, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(data.myTalkFrames, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_TRUE(data.myIdleLoop);
    EXPECT_TRUE(data.myTalkLoop);

    // The written file reads back to the same entry.
    NpcData reread;
    ASSERT_TRUE(ParseNpcData(ReadBack(File()), "ExampleNPC", reread));
    EXPECT_EQ(reread.myDialogues, data.myDialogues);
    EXPECT_EQ(reread.myTextCharTime, 0.05f);

    // Empty: replaced the same way. A file of its own is read as it stands.
    myFolder.Write("NPCS.json", "");
    LoadNpcDocument(File());
    EXPECT_EQ(ReadBack(File()), golden);
    myFolder.Write("NPCS.json", R"({"Npcs":[]})");
    EXPECT_EQ(LoadNpcDocument(File()), nlohmann::json::parse(R"({"Npcs":[]})"));
    EXPECT_EQ(ReadBack(File()), R"({"Npcs":[]})");
}

TEST_F(NpcFileTest, WhitespaceIsASyntaxErrorAndAnUnwritableDefaultIsStillUsed)
{
    myFolder.Write("NPCS.json", " \n\t ");
    try
    {
        LoadNpcDocument(File());
        FAIL() << "no parse error";
    }
    catch (const nlohmann::json::parse_error& error)
    {
        EXPECT_EQ(error.id, 101);
    }
    EXPECT_EQ(ReadBack(File()), " \n\t ");

    // A folder where the file would go cannot be replaced: the default is used without a file.
    const std::filesystem::path blocked = myFolder.GetPath() / "Blocked";
    std::filesystem::create_directories(blocked / "NPCS.json.tmp");
    NpcData data;
    EXPECT_TRUE(FindNpcData(LoadNpcDocument(blocked / "NPCS.json"), "ExampleNPC", data));
    EXPECT_FALSE(std::filesystem::exists(blocked / "NPCS.json"));
}

TEST_F(NpcFileTest, EntryReadsTakeTheFirstMatchWithDefaultsAndTruncatedFrames)
{
    const char* text = R"({"Npcs":[
        {"NpcID":"Other","dialogues":["no"],"idleAnimation":{},"talkAnimation":{}},
        {"dialogues":["no id"],"idleAnimation":{},"talkAnimation":{}},
        {"NpcID":"Knight","textCharTime":0.125,"dialoguePauseTime":2,"randomizeDialogueOrder":true,
         "dialogues":["One","Two"],
         "idleAnimation":{"loop":false,"animationIndexes":[1.9,true,-2.7,3]},
         "talkAnimation":{"animationIndexes":7}},
        {"NpcID":"Knight","dialogues":["duplicate"]},
        {"NpcID":"Bare","dialogues":"not a list","idleAnimation":{},"talkAnimation":{"loop":false}},
        {"NpcID":"Huge","idleAnimation":{"animationIndexes":[1e30,-1e30,99999999999,-2147483648]},
         "talkAnimation":{},"textCharTime":1e300}]})";

    NpcData knight;
    ASSERT_TRUE(ParseNpcData(text, "Knight", knight));
    EXPECT_EQ(knight.myTextCharTime, 0.125f);
    EXPECT_EQ(knight.myDialoguePauseTime, 2.0f);
    EXPECT_TRUE(knight.myRandomizeDialogueOrder);
    EXPECT_EQ(knight.myDialogues, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(knight.myIdleFrames, (std::vector<int>{1, 1, -2, 3}));
    EXPECT_FALSE(knight.myIdleLoop);
    // A single number is a list of one; "loop" defaults to true.
    EXPECT_EQ(knight.myTalkFrames, (std::vector<int>{7}));
    EXPECT_TRUE(knight.myTalkLoop);

    NpcData bare;
    ASSERT_TRUE(ParseNpcData(text, "Bare", bare));
    EXPECT_EQ(bare.myTextCharTime, 0.05f);
    EXPECT_EQ(bare.myDialoguePauseTime, 0.25f);
    EXPECT_TRUE(bare.myDialogues.empty());
    EXPECT_TRUE(bare.myIdleFrames.empty());
    EXPECT_TRUE(bare.myIdleLoop);
    EXPECT_FALSE(bare.myTalkLoop);

    // Numbers beyond int land on its ends (the lowest kept one above, as the animator subtracts one).
    NpcData huge;
    ASSERT_TRUE(ParseNpcData(text, "Huge", huge));
    EXPECT_EQ(huge.myIdleFrames, (std::vector<int>{2147483647, -2147483647, 2147483647, -2147483647}));
    EXPECT_EQ(huge.myTextCharTime, FLT_MAX);

    // Not found: the entry without an id does not match the empty id; "Npcs" must be a list.
    NpcData untouched;
    untouched.myTextCharTime = 9.0f;
    EXPECT_FALSE(ParseNpcData(text, "", untouched));
    EXPECT_FALSE(ParseNpcData(text, "knight", untouched));
    EXPECT_FALSE(ParseNpcData(R"({"Npcs":{"NpcID":"Knight"}})", "Knight", untouched));
    EXPECT_FALSE(ParseNpcData(R"([1,2])", "Knight", untouched));
    EXPECT_EQ(untouched.myTextCharTime, 9.0f);
}

TEST_F(NpcFileTest, BrokenEntriesRaiseTheLibraryErrors)
{
    struct Case
    {
        const char* myText;
        int myErrorId;
    };
    const Case cases[] = {
        // No "idleAnimation": reading "loop" from null.
        {R"({"Npcs":[{"NpcID":"Knight","talkAnimation":{}}]})", 306},
        {R"({"Npcs":[{"NpcID":"Knight","idleAnimation":{}}]})", 306},
        {R"({"Npcs":[{"NpcID":"Knight","idleAnimation":3,"talkAnimation":{}}]})", 306},
        {R"({"Npcs":[{"NpcID":3}]})", 302},
        {R"({"Npcs":[5]})", 306},
        {R"({"Npcs":[{"NpcID":"Knight","dialogues":["ok",7],"idleAnimation":{},"talkAnimation":{}}]})", 302},
        {R"({"Npcs":[{"NpcID":"Knight","idleAnimation":{"animationIndexes":["1"]},"talkAnimation":{}}]})", 302},
        {R"({"Npcs":[{"NpcID":"Knight","idleAnimation":{"loop":1},"talkAnimation":{}}]})", 302},
        {R"({"Npcs":[{"NpcID":"Knight","textCharTime":"fast","idleAnimation":{},"talkAnimation":{}}]})", 302},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.myText);
        NpcData data;
        try
        {
            ParseNpcData(c.myText, "Knight", data);
            ADD_FAILURE() << "no error";
        }
        catch (const nlohmann::json::type_error& error)
        {
            EXPECT_EQ(error.id, c.myErrorId);
        }
    }
    // An entry after the match is never read, so its fault goes unnoticed.
    NpcData data;
    EXPECT_TRUE(ParseNpcData(R"({"Npcs":[{"NpcID":"Knight","idleAnimation":{},"talkAnimation":{}},5]})", "Knight",
                             data));
    EXPECT_THROW(ParseNpcData(R"({"Npcs":[)", "Knight", data), nlohmann::json::parse_error);
}
