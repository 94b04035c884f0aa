// NPC dialogue over the logic-only dialogue canvas fixture, on a clock of 0.02 s frames with a stand-in player:
// typing ticks and blips, the text buffer, pauses, the box's fade and ownership, forced and stopped dialogues,
// the speech-bubble arrow, the hardcore-only NPC, and NPCs whose data is missing or broken.
#include "StoryTestSupport.h"

#include "Canvas.h"

#include "vesk/UI/UIElement.h"
#include "vesk/graphics/Camera.h"

#include <cstring>

using namespace StoryTest;

namespace
{
std::string Entry(const std::string& aId, float aCharTime, float aPause, const std::vector<std::string>& aLines)
{
    const nlohmann::json entry = {{"NpcID", aId},
                                  {"textCharTime", aCharTime},
                                  {"dialoguePauseTime", aPause},
                                  {"dialogues", aLines},
                                  {"idleAnimation", {{"animationIndexes", {1, 2}}}},
                                  {"talkAnimation", {{"animationIndexes", {3, 4}}}}};
    return entry.dump();
}

std::string Npcs(const std::vector<std::string>& aEntries)
{
    std::string text = R"({"Npcs":[)";
    for (size_t i = 0; i < aEntries.size(); ++i)
    {
        text += (i > 0 ? "," : "") + aEntries[i];
    }
    return text + "]}";
}

class NpcDialogueTest : public StoryFixture
{
protected:
    // The player at the origin, then the NPCs in the order given.
    void LoadWithPlayer()
    {
        Place(0, "Player", "Player", 0.0f, 0.0f);
        Load();
    }

    // "Alpha" then "Beta", one each side of the player and both in range.
    void LoadTwoTalkers()
    {
        WriteNpcs(Npcs({Entry("Alpha", 0.01f, 0.09f, {"Aaaa"}), Entry("Beta", 0.01f, 0.09f, {"Bbbb"})}));
        PlaceNpc(1, "Alpha", 50.0f, 0.0f, 100.0f);
        PlaceNpc(2, "Beta", -50.0f, 0.0f, 100.0f);
        LoadWithPlayer();
    }

    Orv::UIText* Text() const { return gDialogueCanvas->GetText("Text"); }
    Orv::UIImage* Background() const { return gDialogueCanvas->GetImage("TextBackground"); }
    Orv::UIImage* Arrow() const { return gDialogueCanvas->GetImage("TextArrow"); }
    Orv::UIElement* ArrowElement() const { return gDialogueCanvas->FindElement("TextArrow")->myElement; }
    float Alpha() const { return Text()->myTint.a; }
};
} // namespace

TEST_F(NpcDialogueTest, CharactersArriveOnTicksLongerThanTheCharacterTime)
{
    struct Case
    {
        const char* myLine;
        float myCharTime;
        std::vector<int> myCharacterFrames;
        int myPausingFrame;
    };
    // At 0.02 s a frame: a tick comes once the timer passes the character time, and the timer then restarts.
    const Case cases[] = {
        {"Hi", 0.05f, {3, 6}, 9},
        {"Hey", 0.03f, {2, 4, 6}, 8},
        {"Hi", 0.01f, {1, 2}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.myLine) + " " + std::to_string(c.myCharTime));
        WriteNpcs(Npcs({Entry("Talker", c.myCharTime, 0.25f, {c.myLine, "Second"})}));
        PlaceNpc(1, "Talker", 50.0f, 0.0f, 100.0f);
        LoadWithPlayer();
        mySounds.clear();
        NpcBehaviour* npc = NpcBehaviour::FindNpc("Talker");
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(gActiveNpcIndex, -1);

        std::string expected;
        std::string previous;
        size_t next = 0;
        for (int frame = 1; frame <= c.myPausingFrame; ++frame)
        {
            SCOPED_TRACE(frame);
            QuietStep();
            if (next < c.myCharacterFrames.size() && frame == c.myCharacterFrames[next])
            {
                expected.push_back(c.myLine[next++]);
            }
            EXPECT_EQ(npc->GetShownText(), expected);
            // The buffer is written before the typing step: it shows the text as the frame began.
            EXPECT_STREQ(Text()->myText, previous.c_str());
            EXPECT_EQ(Text()->myTextObject.GetText(), previous);
            previous = expected;
            const DialogueState state = frame < c.myPausingFrame ? DialogueState::Typing : DialogueState::Pausing;
            EXPECT_EQ(npc->GetDialogueState(), state);
            EXPECT_EQ(npc->GetLineIndex(), frame < c.myPausingFrame ? 0 : 1);
        }
        EXPECT_EQ(gActiveNpcIndex, npc->GetIndex());
        // One blip per character, each restarting the one talking sound.
        EXPECT_EQ(Sounds(SoundCall::Kind::Play),
                  (std::vector<std::pair<SoundId, bool>>(std::strlen(c.myLine), {SOUND_TALKING, false})));
        GameServices::mySceneHandler.reset();
    }
}

TEST_F(NpcDialogueTest, LongLinesAreTypedInFullButShowTheirFirst127Characters)
{
    const std::string line(130, 'x');
    const std::string longLine = line.substr(0, 125) + "ABCDE";
    WriteNpcs(Npcs({Entry("Talker", 0.01f, 0.25f, {longLine})}));
    PlaceNpc(1, "Talker", 50.0f, 0.0f, 100.0f);
    LoadWithPlayer();
    NpcBehaviour* npc = NpcBehaviour::FindNpc("Talker");
    ASSERT_NE(npc, nullptr);
    // One character a frame: 130 frames of typing, the 131st ends the line.
    QuietStep(130);
    EXPECT_EQ(npc->GetDialogueState(), DialogueState::Typing);
    EXPECT_EQ(CountPlays(SOUND_TALKING), 130);
    QuietStep();
    EXPECT_EQ(npc->GetDialogueState(), DialogueState::Pausing);
    EXPECT_EQ(npc->GetShownText(), longLine);
    EXPECT_EQ(std::string(Text()->myText), longLine.substr(0, 127));
}

TEST_F(NpcDialogueTest, WalkingAwayEndsAtThePauseAndComingBackGoesOnWithTheNextLine)
{
    WriteNpcs(Npcs({Entry("Talker", 0.01f, 0.09f, {"Ab", "Cd"})}));
    PlaceNpc(1, "Talker", 50.0f, 0.0f, 100.0f);
    LoadWithPlayer();
    NpcBehaviour* npc = NpcBehaviour::FindNpc("Talker");
    ASSERT_NE(npc, nullptr);

    QuietStep();
    EXPECT_EQ(npc->GetShownText(), "A");
    // Leaving while typing does not cut the line.
    GetPlayer()->MoveTo(-500.0f, 0.0f);
    QuietStep();
    EXPECT_EQ(npc->GetShownText(), "Ab");
    QuietStep();
    EXPECT_EQ(npc->GetDialogueState(), DialogueState::Pausing);
    EXPECT_TRUE(gDialogueVisible);
    QuietStep();
    EXPECT_EQ(npc->GetDialogueState(), DialogueState::Ended);
    EXPECT_FALSE(gDialogueVisible);
    EXPECT_EQ(npc->GetShownText(), "");
    EXPECT_EQ(npc->GetLineIndex(), 1);

    // The box stays owned until it has faded out, and then leaves no trace.
    int frames = 0;
    while (gActiveNpcIndex != -1 && frames < 100)
    {
        EXPECT_EQ(gActiveNpcIndex, npc->GetIndex());
        QuietStep();
        ++frames;
    }
    EXPECT_EQ(gActiveNpcIndex, -1);
    EXPECT_EQ(Alpha(), 0.0f);

    // Back in range: the second line, not the first.
    GetPlayer()->MoveTo(0.0f, 0.0f);
    QuietStep();
    EXPECT_EQ(npc->GetShownText(), "C");
    EXPECT_TRUE(gDialogueVisible);
    // The second character, the end of the line, then five frames of pause.
    QuietStep(1 + 1 + 5);
    EXPECT_EQ(npc->GetDialogueState(), DialogueState::Ended);
    EXPECT_EQ(npc->GetLineIndex(), 2);
    EXPECT_FALSE(gDialogueVisible);
    QuietStep(100);
    EXPECT_EQ(gActiveNpcIndex, -1);

    // Everything said: staying or coming back starts nothing.
    mySounds.clear();
    GetPlayer()->MoveTo(-500.0f, 0.0f);
    QuietStep();
    GetPlayer()->MoveTo(0.0f, 0.0f);
    QuietStep(10);
    EXPECT_EQ(gActiveNpcIndex, -1);
    EXPECT_EQ(npc->GetDialogueState(), DialogueState::Ended);
    EXPECT_TRUE(mySounds.empty());
}

TEST_F(NpcDialogueTest, TheBoxFadesInAllThreeTintsAndIsLetGoOnlyOnceFadedOut)
{
    WriteNpcs(Npcs({Entry("Talker", 0.05f, 3.0f, {"Hi"})}));
    PlaceNpc(1, "Talker", 50.0f, 0.0f, 100.0f);
    LoadWithPlayer();
    NpcBehaviour* npc = NpcBehaviour::FindNpc("Talker");
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(Background()->myTint.a, 0.0f);
    EXPECT_EQ(Arrow()->myTint.a, 0.0f);

    // t = 0.02 x 3 = 0.06 of the way to 1 each frame.
    const float expected[] = {0.06f, 0.1164f, 0.169416f};
    for (float alpha : expected)
    {
        QuietStep();
        EXPECT_NEAR(Alpha(), alpha, 1e-6f);
        EXPECT_EQ(Background()->myTint.a, Alpha());
        EXPECT_EQ(Arrow()->myTint.a, Alpha());
    }
    // Through the long pause the box nears 1 without reaching it exactly.
    QuietStep(100);
    EXPECT_EQ(npc->GetDialogueState(), DialogueState::Pausing);
    EXPECT_GT(Alpha(), 0.99f);
    EXPECT_LT(Alpha(), 1.0f);

    // The pause ends: the same frame starts fading out, 0.94 of the alpha a frame.
    float before = Alpha();
    int frames = 0;
    while (npc->GetDialogueState() != DialogueState::Ended && frames++ < 200)
    {
        before = Alpha();
        QuietStep();
    }
    EXPECT_FALSE(gDialogueVisible);
    EXPECT_NEAR(Alpha(), before * 0.94f, 1e-6f);

    // Held while the alpha is above 0.05; the frame that finds it at most 0.05 clears all three tints and lets
    // the box go.
    frames = 0;
    float last = Alpha();
    while (gActiveNpcIndex == npc->GetIndex() && frames++ < 200)
    {
        EXPECT_EQ(Background()->myTint.a, Alpha());
        last = Alpha();
        QuietStep();
    }
    EXPECT_EQ(gActiveNpcIndex, -1);
    EXPECT_LE(last, 0.05f);
    EXPECT_GT(last, 0.05f * 0.94f);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_EQ(Background()->myTint.a, 0.0f);
    EXPECT_EQ(Arrow()->myTint.a, 0.0f);
    QuietStep(5);
    EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(NpcDialogueTest, TheFirstNpcUpdatedTakesTheBoxAndAForceCutsIn)
{
    LoadTwoTalkers();
    NpcBehaviour* alpha = NpcBehaviour::FindNpc("Alpha");
    NpcBehaviour* beta = NpcBehaviour::FindNpc("Beta");
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(alpha->GetIndex(), 0);
    EXPECT_EQ(beta->GetIndex(), 1);

    QuietStep();
    EXPECT_EQ(gActiveNpcIndex, 0);
    EXPECT_EQ(alpha->GetShownText(), "A");
    EXPECT_EQ(beta->GetDialogueState(), DialogueState::Ended);

    // Forced lines need no player nearby; the cut-off NPC keeps its state but no longer types.
    GetPlayer()->MoveTo(5000.0f, 0.0f);
    NpcBehaviour::ForceDialogue({"Xy"}, 1);
    QuietStep();
    EXPECT_EQ(gActiveNpcIndex, 1);
    EXPECT_EQ(beta->GetShownText(), "X");
    EXPECT_EQ(alpha->GetDialogueState(), DialogueState::Typing);
    EXPECT_EQ(alpha->GetShownText(), "A");

    // Indices that name no NPC change nothing.
    NpcBehaviour::ForceDialogue({"Z"}, 2);
    NpcBehaviour::ForceDialogue({"Z"}, -1);
    NpcBehaviour::StopTalking(7);
    EXPECT_EQ(gForcedDialogueLines, (std::vector<std::string>{"Xy"}));
    EXPECT_EQ(gActiveNpcIndex, 1);
    EXPECT_TRUE(gDialogueVisible);

    // Stopping an NPC that does not own the box leaves the owner's box on screen.
    NpcBehaviour::StopTalking(0);
    EXPECT_TRUE(alpha->IsStopped());
    EXPECT_EQ(alpha->GetLineIndex(), 999);
    EXPECT_TRUE(gDialogueVisible);

    // The forced line ends like any other, and the forced flag with it.
    QuietStep();
    EXPECT_EQ(beta->GetShownText(), "Xy");
    QuietStep();
    EXPECT_EQ(beta->GetDialogueState(), DialogueState::Pausing);
    EXPECT_TRUE(gForcedDialogueActive);
    QuietStep(5);
    EXPECT_EQ(beta->GetDialogueState(), DialogueState::Ended);
    EXPECT_FALSE(gForcedDialogueActive);
    EXPECT_FALSE(gDialogueVisible);
    EXPECT_EQ(beta->GetLineIndex(), 0);
    QuietStep(100);
    EXPECT_EQ(gActiveNpcIndex, -1);
}

TEST_F(NpcDialogueTest, AStoppedOwnerLetsTheBoxGoAndStillSaysForcedLines)
{
    LoadTwoTalkers();
    NpcBehaviour* alpha = NpcBehaviour::FindNpc("Alpha");
    NpcBehaviour* beta = NpcBehaviour::FindNpc("Beta");

    QuietStep(2);
    EXPECT_EQ(gActiveNpcIndex, 0);
    NpcBehaviour::StopTalking(0);
    EXPECT_FALSE(gDialogueVisible);
    // A repeat call (the player's every contact frame) changes nothing.
    NpcBehaviour::StopTalking(0);
    QuietStep();
    // Silent while it fades, then let go: the other NPC in range takes the box.
    EXPECT_EQ(alpha->GetShownText(), "Aa");
    int frames = 0;
    while (gActiveNpcIndex == 0 && frames < 100)
    {
        QuietStep();
        ++frames;
    }
    EXPECT_LT(frames, 100);
    // The NPC updated after it takes the box in the same frame.
    EXPECT_EQ(alpha->GetDialogueState(), DialogueState::Ended);
    EXPECT_EQ(gActiveNpcIndex, 1);
    EXPECT_EQ(beta->GetShownText(), "B");
    EXPECT_TRUE(gDialogueVisible);

    // A forced dialogue on the stopped NPC is typed.
    NpcBehaviour::ForceDialogue({"Go"}, 0);
    QuietStep();
    EXPECT_EQ(gActiveNpcIndex, 0);
    EXPECT_EQ(alpha->GetShownText(), "G");
    QuietStep();
    EXPECT_EQ(alpha->GetShownText(), "Go");
}

TEST_F(NpcDialogueTest, TheArrowPointsAtTheNpcWithinTheBackground)
{
    WriteNpcs(Npcs({Entry("Talker", 1.0f, 0.25f, {"Hi"})}));
    PlaceNpc(1, "Talker", 0.0f, 0.0f, 100000.0f);
    LoadWithPlayer();
    NpcBehaviour* npc = NpcBehaviour::FindNpc("Talker");
    // An orthographic camera 960 world units either side: at 1920 pixels a world x is its screen x.
    GameServices::myCamera = std::make_unique<Orv::Camera>();
    GameServices::myCamera->SetOrthographicProjection(-960.0f, 960.0f, -540.0f, 540.0f, 1.0f, 1000.0f);
    GameServices::myCamera->GetTransform().SetTranslation({0.0f, 0.0f, -500.0f});

    struct Case
    {
        float myNpcX;
        float myNpcZ;
        float myBackgroundWidth;
        float mySizeBefore;
        Orv::Vector2<unsigned int> myResolution;
        float myPositionX;
        float mySizeAfter;
    };
    const Case cases[] = {
        {300.0f, 0.0f, 800.0f, 60.0f, {1920, 1080}, 300.0f, 60.0f},
        {-300.0f, 0.0f, 800.0f, 60.0f, {1920, 1080}, -300.0f, -60.0f},
        {700.0f, 0.0f, 800.0f, 60.0f, {1920, 1080}, 400.0f, 60.0f},
        {-700.0f, 0.0f, 800.0f, -60.0f, {1920, 1080}, -400.0f, -60.0f},
        {250.0f, 0.0f, 800.0f, -60.0f, {1920, 1080}, 250.0f, 60.0f},
        // Exactly at the centre the arrow keeps its side; so does a point beyond the far plane (the centre).
        {0.0f, 0.0f, 800.0f, -60.0f, {1920, 1080}, 0.0f, -60.0f},
        {300.0f, 5000.0f, 800.0f, 60.0f, {1920, 1080}, 0.0f, 60.0f},
        // Twice the reference resolution: screen pixels are twice the canvas's.
        {300.0f, 0.0f, 1600.0f, 60.0f, {3840, 2160}, 300.0f, 60.0f},
        {700.0f, 0.0f, 1600.0f, 60.0f, {3840, 2160}, 400.0f, 60.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.myNpcX);
        GameServices::ourTestClock.myResolution = c.myResolution;
        npc->GetSpriteInstance()->myTransform.SetTranslation({c.myNpcX, 0.0f, c.myNpcZ});
        Background()->mySpriteInstance.mySize.x = c.myBackgroundWidth;
        ArrowElement()->myCommon.mySize.x = c.mySizeBefore;
        QuietStep();
        EXPECT_NEAR(ArrowElement()->myCommon.myPosition.x, c.myPositionX, 1e-3f);
        EXPECT_EQ(ArrowElement()->myCommon.mySize.x, c.mySizeAfter);
    }
}

TEST_F(NpcDialogueTest, TheHardcoreCheckpointExistsOnlyInAHardcoreRunFromTheStart)
{
    WriteNpcs(Npcs({Entry("HardcoreCheckpoint", 0.01f, 0.1f, {"Go on"})}));
    PlaceNpc(1, "HardcoreCheckpoint", 50.0f, 0.0f, 100.0f);
    Place(0, "Player", "Player", 0.0f, 0.0f);
    struct Case
    {
        bool myHardcore;
        int mySelectedLevel;
        bool myIsThere;
    };
    const Case cases[] = {{false, 0, false}, {true, 0, true}, {true, 2, false}, {false, 2, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.myHardcore) + " " + std::to_string(c.mySelectedLevel));
        gHardcoreMode = c.myHardcore;
        gSelectedLevel = c.mySelectedLevel;
        Load();
        const std::string output = QuietStep();
        NpcBehaviour* npc = NpcBehaviour::FindNpc("HardcoreCheckpoint");
        EXPECT_EQ(npc != nullptr, c.myIsThere);
        EXPECT_EQ(output.find("NPCHardcoreCheckpoint0\n") != std::string::npos, c.myIsThere);
        EXPECT_EQ(gActiveNpcIndex, c.myIsThere ? 0 : -1);
        EXPECT_EQ(gDialogueCanvas != nullptr, c.myIsThere);
        GameServices::mySceneHandler.reset();
    }
}

TEST_F(NpcDialogueTest, AnNpcWithoutDataIsSilentUntilForcedAndABrokenOneLeavesTheOthersTheirPlaces)
{
    // No file: the first NPC writes the default, which knows only "ExampleNPC".
    PlaceNpc(1, "Nobody", 50.0f, 0.0f, 100.0f);
    // A cell size of 0 names no cells: no animation, but the lines stay.
    myNpcCellSize = 0;
    PlaceNpc(2, "ExampleNPC", 5000.0f, 0.0f, 100.0f);
    myNpcCellSize = 128;
    LoadWithPlayer();
    // One line naming the file, the id and the object; the NPC that has an entry says nothing.
    const std::string noEntry =
        (myFolder.GetPath() / "NPCS.json").string() +
        ": no entry has the \"NpcID\" \"Nobody\" of the NPC \"Nobody\"; it has no lines and no animation\n";
    EXPECT_NE(myLoadOutput.find(noEntry), std::string::npos) << myLoadOutput;
    EXPECT_EQ(myLoadOutput.find("\"NpcID\" \"ExampleNPC\""), std::string::npos) << myLoadOutput;
    EXPECT_EQ(ReadFixture("DefaultNPCS.json"), [this] {
        std::ifstream file(myFolder.GetPath() / "NPCS.json", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }());
    NpcBehaviour* nobody = NpcBehaviour::FindNpc("Nobody");
    ASSERT_NE(nobody, nullptr);
    EXPECT_TRUE(nobody->GetDialogues().empty());
    EXPECT_TRUE(nobody->HasNoAnimation());
    EXPECT_EQ(NpcBehaviour::FindNpc("ExampleNPC")->GetDialogues().size(), 2u);
    EXPECT_TRUE(NpcBehaviour::FindNpc("ExampleNPC")->HasNoAnimation());
    QuietStep(5);
    EXPECT_EQ(gActiveNpcIndex, -1);
    // Without a character time a forced line types a character each frame.
    NpcBehaviour::ForceDialogue({"Ok"}, nobody->GetIndex());
    QuietStep();
    EXPECT_EQ(nobody->GetShownText(), "O");
    QuietStep();
    EXPECT_EQ(nobody->GetShownText(), "Ok");

    // An entry that breaks one NPC's start: that NPC alone is dropped and the others keep their indices.
    GameServices::mySceneHandler.reset();
    EXPECT_EQ(gNpcCount, 0);
    WriteNpcs(Npcs({Entry("Alpha", 0.01f, 0.1f, {"A"}), R"({"NpcID":"Broken","talkAnimation":{}})",
                    Entry("Gamma", 0.01f, 0.1f, {"G"})}));
    PlaceNpc(1, "Alpha", 50.0f, 0.0f, 100.0f);
    PlaceNpc(2, "Broken", 50.0f, 0.0f, 100.0f);
    PlaceNpc(3, "Gamma", 5000.0f, 0.0f, 100.0f);
    LoadWithPlayer();
    EXPECT_NE(myLoadOutput.find("Failed to start NPCLoader in scene Story.kvs: "), std::string::npos);
    EXPECT_EQ(NpcBehaviour::FindNpc("Broken"), nullptr);
    ASSERT_NE(NpcBehaviour::FindNpc("Alpha"), nullptr);
    ASSERT_NE(NpcBehaviour::FindNpc("Gamma"), nullptr);
    EXPECT_EQ(NpcBehaviour::FindNpc("Alpha")->GetIndex(), 0);
    EXPECT_EQ(NpcBehaviour::FindNpc("Gamma")->GetIndex(), 2);
    EXPECT_NE(gDialogueCanvas, nullptr);
    // The dropped NPC's index names nobody.
    NpcBehaviour::ForceDialogue({"Z"}, 1);
    EXPECT_FALSE(gForcedDialogueActive);
    QuietStep();
    EXPECT_EQ(gActiveNpcIndex, 0);
    NpcBehaviour::ForceDialogue({"Gg"}, 2);
    QuietStep();
    EXPECT_EQ(gActiveNpcIndex, 2);
    EXPECT_EQ(NpcBehaviour::FindNpc("Gamma")->GetShownText(), "G");
}

TEST_F(NpcDialogueTest, TheGamesOwnPlayerStartsADialogueWhereItStands)
{
    WriteNpcs(Npcs({Entry("Near", 0.01f, 0.1f, {"Hi"}), Entry("Far", 0.01f, 0.1f, {"Hi"})}));
    // The real player, without tuning: no gravity or speed, so it stays where it starts.
    Place(0, "Hero", "Player", 0.0f, 0.0f);
    PlaceNpc(1, "Far", 500.0f, 0.0f, 100.0f);
    PlaceNpc(2, "Near", 60.0f, 0.0f, 100.0f);
    NpcBehaviour::ourPlayerPositionForTesting = nullptr;
    Load(false);
    ASSERT_NE(Find<Player>(), nullptr);
    ASSERT_EQ(GetPlayer(), nullptr);
    QuietStep(2);
    EXPECT_EQ(Find<Player>()->GetPosition(), Orv::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(gActiveNpcIndex, NpcBehaviour::FindNpc("Near")->GetIndex());
    EXPECT_EQ(NpcBehaviour::FindNpc("Near")->GetShownText(), "Hi");
    EXPECT_EQ(NpcBehaviour::FindNpc("Far")->GetDialogueState(), DialogueState::Ended);
}
