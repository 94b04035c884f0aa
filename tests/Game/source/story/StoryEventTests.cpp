// The story triggers in small level fixtures with a stand-in player, on a clock of 0.02 s frames: the sword
// trigger, the two-picture knight and boots prop, the second knight's cry, the gate with the last knight's walk,
// the prince and the credits trigger. Each fires once.
#include "StoryTestSupport.h"

#include "ColliderObjectGateAndPrince.h"
#include "Gate.h"
#include "Grumm.h"
#include "Knight.h"
#include "Knight2.h"
#include "Knight3.h"
#include "ObjectScriptedEvent3.h"
#include "ObjectScriptedEvents.h"
#include "SceneloadingCollider.h"
#include "tempPrince.h"

using namespace StoryTest;

namespace
{
// A gate 400 high that starts at -24000 heads for -24400 and closes 0.5% of what is left each
// update. It would only creep up on that target, so this height ends the slide: 208.791 of 400
// units, passed on update 148.
constexpr float GATE_OPEN_HEIGHT = -24208.791f;

class StoryEventTest : public StoryFixture
{
protected:
    // The argument is pasted into the file as raw JSON, so it must be a whole array with its own
    // quotes, such as ["Hello"]. It gives lines to NpcKnight alone; NpcShitKnight has none. Call
    // it before Load.
    void WriteKnights(const std::string& aKnightLines = "[]")
    {
        WriteNpcs(R"({"Npcs":[{"NpcID":"NpcKnight","textCharTime":0.05,"dialogues":)" + aKnightLines +
                  R"(,"idleAnimation":{"animationIndexes":[1,2]},"talkAnimation":{"animationIndexes":[3,4]}},
            {"NpcID":"NpcShitKnight","idleAnimation":{"animationIndexes":[1,2]},
             "talkAnimation":{"animationIndexes":[3,4]}}]})");
    }
};
} // namespace

// The player stands on the trigger from the first frame, so only the clock decides when it goes.
TEST_F(StoryEventTest, TheSwordTriggerGoesOnTheFirstTouchAfterATenthOfASecond)
{
    Place(1, "Sword", "ScriptedEvents", 0.0f, 0.0f, {{"SpriteScriptedEvents", Sprite(100.0f, 100.0f)}});
    Place(2, "Player", "Player", 0.0f, 0.0f);
    Load();
    ASSERT_NE(Find<ObjectScriptedEvents>(), nullptr);
    EXPECT_EQ(Find<ObjectScriptedEvents>()->GetCollider().GetLayer(), 5);
    // The player, updated after the trigger, still finds layer 5 in the frame that removes it.
    int playerSawSword = 0;
    // The counter is captured by reference, and the callback runs on each player update, so the
    // counter has to outlive the last step of the test.
    GetPlayer()->myOnUpdate = [&playerSawSword](StandInPlayer& aPlayer) {
        playerSawSword += aPlayer.GetBox().CheckCollisionWithLayer(5) ? 1 : 0;
    };
    // With no frame time, the absolute times handed to StepAt are all that moves the trigger
    // along.
    GameServices::ourTestClock.myDeltaTime = 0.0f;
    StepAt(0.05f);
    // The limit is strict: at exactly 0.1 the trigger is still there, and 0.1001 removes it. The
    // player has counted two frames by now, counts a third in the removing frame and none at 0.2.
    StepAt(0.1f);
    EXPECT_NE(Find<ObjectScriptedEvents>(), nullptr);
    EXPECT_EQ(playerSawSword, 2);
    StepAt(0.1001f);
    EXPECT_EQ(Find<ObjectScriptedEvents>(), nullptr);
    EXPECT_EQ(playerSawSword, 3);
    StepAt(0.2f);
    EXPECT_EQ(playerSawSword, 3);
}

// Both props share TwoSpriteProp, so one table drives them. They differ in what happens to the
// collider after the swap.
TEST_F(StoryEventTest, KnightAndBootsPropSwapPicturesOnTouchFromEitherPlayerLayer)
{
    struct Case
    {
        const char* myType;
        const char* myFirst;
        const char* mySecond;
        CollisionLayer myPlayerLayer;
        bool mySwaps;
    };
    // Layer 3 is the counter-check: the player stands in the same place, yet the picture must
    // stay.
    const Case cases[] = {
        {"Knight1ScriptedEvent", "SpriteWithSword", "SpriteWithoutSword", 0, true},
        {"Knight1ScriptedEvent", "SpriteWithSword", "SpriteWithoutSword", 1, true},
        {"Knight1ScriptedEvent", "SpriteWithSword", "SpriteWithoutSword", 3, false},
        {"Grumm", "SpriteGrumm", "Sprite2Grumm", 0, true},
        {"Grumm", "SpriteGrumm", "Sprite2Grumm", 1, true},
        {"Grumm", "SpriteGrumm", "Sprite2Grumm", 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.myType) + " " + std::to_string(c.myPlayerLayer));
        // Placements outlast a scene, so each case begins by clearing the level data of the one
        // before.
        std::filesystem::remove_all(myFolder.GetPath() / "Story.leveldata");
        // The two pictures differ in size only so that the current one can be told by its size:
        // 200 x 300 before the swap, 210 x 310 after it.
        Place(1, "Prop", c.myType, 30.0f, 40.0f,
              {{c.myFirst, Sprite(200.0f, 300.0f)}, {c.mySecond, Sprite(210.0f, 310.0f)}});
        Place(2, "Player", "Player", 1000.0f, 40.0f);
        Load();
        // The layer can be set only after Load, when the player exists. He is still 970 units
        // away, so no contact has been made on his old layer.
        GetPlayer()->SetLayer(c.myPlayerLayer);
        // The cast gives both arms of the conditional a common type; Knight then converts to the
        // base by itself.
        const TwoSpriteProp* prop =
            std::string(c.myType) == "Grumm" ? static_cast<TwoSpriteProp*>(Find<Grumm>()) : Find<Knight>();
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->GetCurrentSprite()->mySize, Orv::Vector2f(200.0f, 300.0f));
        EXPECT_EQ(prop->GetCurrentSprite()->myPivot, Orv::Vector2f(0.5f, 0.575f));
        QuietStep();
        EXPECT_FALSE(prop->HasSwapped());

        GetPlayer()->MoveTo(30.0f, 40.0f);
        QuietStep();
        EXPECT_EQ(prop->HasSwapped(), c.mySwaps);
        const Orv::Vector2f drawn = c.mySwaps ? Orv::Vector2f(210.0f, 310.0f) : Orv::Vector2f(200.0f, 300.0f);
        EXPECT_EQ(prop->GetCurrentSprite()->mySize, drawn);
        // A second frame of contact must not swap the picture back.
        QuietStep();
        EXPECT_EQ(prop->GetCurrentSprite()->mySize, drawn);
        // The knight keeps his box; the boots prop's is gone for good.
        const bool isGrumm = std::string(c.myType) == "Grumm";
        // Disabling the collider leaves its layer number alone, so the layer is the same whether
        // or not the prop swapped.
        EXPECT_EQ(prop->GetCollider().GetLayer(), isGrumm ? 9 : 15);
        EXPECT_EQ(prop->GetCollider().IsDisabled(), isGrumm && c.mySwaps);
        if (!isGrumm)
        {
            // The box is smaller than either picture and does not follow the swap.
            EXPECT_EQ(prop->GetCollider().GetSize(), Orv::Vector2f(170.0f, 100.0f));
        }
        GameServices::mySceneHandler.reset();
    }
}

// The boots' collider is disabled during the prop's own update, so what the player finds in that
// frame depends on who is updated first.
TEST_F(StoryEventTest, APlayerUpdatedAfterTheBootsPropNoLongerFindsItInTheSameFrame)
{
    for (const bool playerFirst : {true, false})
    {
        SCOPED_TRACE(playerFirst);
        std::filesystem::remove_all(myFolder.GetPath() / "Story.leveldata");
        // The lower index is updated first, so swapping the two indices swaps the update order.
        Place(playerFirst ? 1 : 2, "Player", "Player", 0.0f, 0.0f);
        Place(playerFirst ? 2 : 1, "Boots", "Grumm", 0.0f, 0.0f,
              {{"SpriteGrumm", Sprite(100.0f, 100.0f)}, {"Sprite2Grumm", Sprite(100.0f, 100.0f)}});
        Load();
        std::vector<bool> sawBoots;
        GetPlayer()->myOnUpdate = [&sawBoots](StandInPlayer& aPlayer) {
            CollisionResult result;
            sawBoots.push_back(aPlayer.GetBox().CheckCollisionWithLayer(9, result));
        };
        QuietStep(3);
        EXPECT_TRUE(Find<Grumm>()->HasSwapped());
        // A player updated first finds the boots once, before they react, giving true, false,
        // false. Updated second, he never finds them.
        EXPECT_EQ(sawBoots, (std::vector<bool>{playerFirst, false, false}));
        GameServices::mySceneHandler.reset();
    }
}

TEST_F(StoryEventTest, TheSecondKnightCriesOutOnEveryContactFrame)
{
    WriteKnights(R"(["Hello"])");
    Place(0, "Player", "Player", 500.0f, 0.0f);
    Place(1, "Pad", "Knight2ScriptedEvent", 0.0f, 0.0f, {{"SpriteKnight", Sprite(200.0f, 100.0f)}});
    // With 1000 as the last argument the knight already talks to a player 200 units away, so an
    // ordinary line is under way when the cry cuts in.
    PlaceNpc(2, "NpcKnight", 300.0f, 0.0f, 1000.0f);
    Load();
    NpcBehaviour* knight = NpcBehaviour::FindNpc("NpcKnight");
    ASSERT_NE(knight, nullptr);
    // Half the sprite: 100 x 50 around the pad.
    EXPECT_EQ(Find<Knight2>()->GetCollider().GetSize(), Orv::Vector2f(100.0f, 50.0f));
    EXPECT_EQ(Find<Knight2>()->GetCollider().GetLayer(), 14);
    // Four frames make 0.08 s: past the 0.05 s for one character, short of the 0.1 s for two.
    QuietStep(4);
    EXPECT_EQ(knight->GetShownText(), "H");
    EXPECT_FALSE(knight->HasScriptedAnimation());

    // The player's box reaches 20 units into the pad's, which spans 50 either side of its centre.
    GetPlayer()->MoveTo(60.0f, 0.0f);
    // Five frames add up to 0.1 s, time enough for two characters if the line were not started
    // afresh on each of them.
    for (int frame = 0; frame < 5; ++frame)
    {
        SCOPED_TRACE(frame);
        QuietStep();
        EXPECT_TRUE(gForcedDialogueActive);
        EXPECT_EQ(gForcedDialogueLines, (std::vector<std::string>{"AGH!"}));
        EXPECT_EQ(gForcedNpcIndex, knight->GetIndex());
        EXPECT_TRUE(knight->HasScriptedAnimation());
        // Forced again each frame before the knight types: at 0.02 s frames and 0.05 s a character, nothing shows.
        EXPECT_EQ(knight->GetShownText(), "");
        EXPECT_EQ(gActiveNpcIndex, knight->GetIndex());
    }
    // Out of the box, the line is said.
    GetPlayer()->MoveTo(500.0f, 0.0f);
    // Three frames without contact make 0.06 s, so the first character of the cry appears. The
    // forced line outlives the contact that set it.
    QuietStep(3);
    EXPECT_EQ(knight->GetShownText(), "A");
    EXPECT_EQ(gActiveNpcIndex, knight->GetIndex());
}

// A touch that finds no NPC must leave the forced dialogue state alone.
TEST_F(StoryEventTest, TheSecondKnightWithoutItsNpcDoesNothing)
{
    WriteKnights();
    Place(0, "Player", "Player", 0.0f, 0.0f);
    Place(1, "Pad", "Knight2ScriptedEvent", 0.0f, 0.0f, {{"SpriteKnight", Sprite(200.0f, 100.0f)}});
    Load();
    QuietStep(3);
    EXPECT_FALSE(gForcedDialogueActive);
    // The NPC is looked for on each touch.
    PlaceNpc(2, "NpcKnight", 300.0f, 0.0f, 10.0f);
    // The player and the pad stay placed when the scene goes, so the second Load brings them back
    // together with the new NPC.
    GameServices::mySceneHandler.reset();
    Load();
    QuietStep();
    EXPECT_TRUE(gForcedDialogueActive);
}

// The chain runs through four objects: the trigger opens the gate, the gate's stop starts the
// walker, and the walker moves the NPC's sprite. Their indices rise in that order, so each one
// reacts in the same frame as the one before it.
TEST_F(StoryEventTest, TheGateOpensOnceSlidesToItsStopAndSendsTheLastKnightLeft)
{
    WriteKnights();
    Place(0, "Player", "Player", 0.0f, -24000.0f);
    Place(1, "Trigger", "ScriptedEvents3", 0.0f, -24000.0f, {{"SpriteScriptedEvents3", Sprite(100.0f, 100.0f)}});
    Place(2, "Gate", "Gate", 400.0f, -24000.0f,
          {{"SpriteGate", Sprite(300.0f, 400.0f)}, {"SpriteGate2", Sprite(300.0f, 400.0f)}});
    Place(3, "Walker", "Knight3", 0.0f, -24000.0f);
    PlaceNpc(4, "NpcShitKnight", 700.0f, -24000.0f, 10.0f);
    Load();
    Gate* gate = Find<Gate>();
    Knight3* walker = Find<Knight3>();
    NpcBehaviour* npc = NpcBehaviour::FindNpc("NpcShitKnight");
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(gate->GetCollider().GetLayer(), 15);
    // The collider has a size of its own, not that of the 300 x 400 picture.
    EXPECT_EQ(gate->GetCollider().GetSize(), Orv::Vector2f(100.0f, 100.0f));

    // Not in the first tenth of a second; then once, though the player stays inside.
    GameServices::ourTestClock.myTotalTime = 0.0f;
    // Three frames from zero reach only 0.06 s, with the player on the trigger all along.
    QuietStep(3);
    EXPECT_FALSE(gate->IsOpening());
    GameServices::ourTestClock.myTotalTime = 1.0f;
    QuietStep();
    EXPECT_TRUE(gate->IsOpening());
    QuietStep();
    EXPECT_EQ(Find<ObjectScriptedEvent3>(), nullptr);
    EXPECT_EQ(CountPlays(SOUND_GATE), 1);

    // Each frame an eighth of a second's share of the way to one height below the start (k = 0.02 x 0.25).
    float y = gate->GetCurrentSprite()->myTransform.GetTranslation().y;
    // The gate is updated after its trigger, so the opening frame already counts and two updates
    // have run: 400 x (1 - 0.990025) is 3.99 units down. The tolerance allows for floats near
    // 24000, which lie about 0.002 apart.
    EXPECT_NEAR(y, -24000.0f - 400.0f * (1.0f - 0.995f * 0.995f), 1e-2f);
    float previous = y;
    int frames = 0;
    // The cap keeps a gate that never stops from hanging the test; about 146 more updates are
    // needed.
    while (gate->IsOpening() && frames++ < 1000)
    {
        previous = gate->GetCurrentSprite()->myTransform.GetTranslation().y;
        QuietStep();
    }
    y = gate->GetCurrentSprite()->myTransform.GetTranslation().y;
    // The gate checks its height after moving, so it rests slightly below the stop height instead
    // of being set to it. The position before the last step must still be above, which shows that
    // it stops on the first crossing.
    EXPECT_LE(y, GATE_OPEN_HEIGHT);
    EXPECT_GT(previous, GATE_OPEN_HEIGHT);
    EXPECT_EQ(gate->GetCurrentSprite()->myTransform.GetTranslation().x, 400.0f);
    QuietStep();
    EXPECT_EQ(gate->GetCurrentSprite()->myTransform.GetTranslation().y, y);

    // The walk started in the gate's frame and moved the knight 4 units an update (200 a second).
    EXPECT_EQ(Sounds(SoundCall::Kind::Play),
              (std::vector<std::pair<SoundId, bool>>{{SOUND_GATE, false}, {SOUND_HORSE, false},
                                                     {SOUND_FINAL_KNIGHT, false}}));
    EXPECT_TRUE(npc->HasScriptedAnimation());
    // Two updates of 4 units: one in the frame where the gate stopped, one in the extra frame
    // stepped after it.
    EXPECT_EQ(npc->GetSpriteInstance()->myTransform.GetTranslation().x, 692.0f);
    frames = 0;
    while (!walker->IsDone() && frames++ < 100)
    {
        QuietStep();
    }
    // 700 - 22 x 4: the last step starts at 616, still at or past 614.802.
    EXPECT_EQ(npc->GetSpriteInstance()->myTransform.GetTranslation().x, 612.0f);
    EXPECT_EQ(npc->GetSpriteInstance()->myTransform.GetTranslation().y, -24000.0f);
    // The scripted animation lasts only as long as the walk, then the NPC has its own clips back.
    EXPECT_FALSE(npc->HasScriptedAnimation());
    QuietStep(5);
    EXPECT_EQ(npc->GetSpriteInstance()->myTransform.GetTranslation().x, 612.0f);
}

TEST_F(StoryEventTest, AGateWithoutTheLastKnightJustStops)
{
    Place(0, "Player", "Player", 0.0f, -24000.0f);
    Place(1, "Trigger", "ScriptedEvents3", 0.0f, -24000.0f, {{"SpriteScriptedEvents3", Sprite(100.0f, 100.0f)}});
    Place(2, "Gate", "Gate", 400.0f, -24000.0f,
          {{"SpriteGate", Sprite(300.0f, 400.0f)}, {"SpriteGate2", Sprite(300.0f, 400.0f)}});
    Load();
    GameServices::ourTestClock.myTotalTime = 1.0f;
    // 400 frames are ample for the 148 updates of the slide.
    QuietStep(400);
    EXPECT_FALSE(Find<Gate>()->IsOpening());
    EXPECT_LE(Find<Gate>()->GetCurrentSprite()->myTransform.GetTranslation().y, GATE_OPEN_HEIGHT);
    // The horse and final knight sounds belong to the walk, so without a walker and his NPC only
    // the gate is heard.
    EXPECT_EQ(Sounds(SoundCall::Kind::Play), (std::vector<std::pair<SoundId, bool>>{{SOUND_GATE, false}}));
}

TEST_F(StoryEventTest, ThePrinceWalksInThreeSecondsAfterHisTriggerAndHandsOverToTheKnight)
{
    WriteKnights();
    Place(0, "Player", "Player", 0.0f, 0.0f);
    Place(1, "Trigger", "ColliderObjectGateAndPrince", 5000.0f, 0.0f, {{"SpriteObject", Sprite(100.0f, 100.0f)}});
    Place(2, "Prince", "tempObjectPrince", 1700.0f, 0.0f, {{"SpritePrince", Sprite(256.0f, 256.0f)}});
    // The last argument places the knight disabled; the prince's arrival is what enables him.
    PlaceNpc(3, "NpcShitKnight", 302.0f, 0.0f, 10.0f, true);
    Load();
    tempPrince* prince = Find<tempPrince>();
    NpcBehaviour* knight = NpcBehaviour::FindNpc("NpcShitKnight");
    ASSERT_NE(prince, nullptr);
    ASSERT_NE(knight, nullptr);
    EXPECT_TRUE(knight->IsDisabled());
    // The flag is static and so not tied to one scene or trigger object; it has to be false before
    // the first touch.
    EXPECT_FALSE(ColliderObjectGateAndPrince::HasCollided());

    const std::string before = QuietStep(10);
    EXPECT_FALSE(prince->HasStarted());
    EXPECT_EQ(prince->GetSpriteInstance().myTransform.GetTranslation().x, 1700.0f);
    EXPECT_EQ(before.find("HAS COLLIDED WITH PLAYER"), std::string::npos);
    // A disabled NPC prints nothing either.
    EXPECT_EQ(before.find("NPCNpcShitKnight"), std::string::npos);

    GetPlayer()->MoveTo(5000.0f, 0.0f);
    // Any time well above zero will do: it shows that the three seconds count from the touch, not
    // from the start of the level.
    const float start = 10.0f;
    EXPECT_EQ(StepAt(start), "HAS COLLIDED WITH PLAYER\n");
    EXPECT_TRUE(ColliderObjectGateAndPrince::HasCollided());
    EXPECT_TRUE(prince->HasStarted());
    // Every frame of contact says so; the flag stays when the player leaves.
    EXPECT_EQ(StepAt(start + 1.0f), "HAS COLLIDED WITH PLAYER\n");
    GetPlayer()->MoveTo(0.0f, 0.0f);
    // Exactly three seconds after the first touch he still waits. The second contact at 11 did not
    // restart the delay, or he could not set off just after 13.
    EXPECT_EQ(StepAt(start + 3.0f), "");
    EXPECT_TRUE(ColliderObjectGateAndPrince::HasCollided());
    EXPECT_EQ(prince->GetSpriteInstance().myTransform.GetTranslation().x, 1700.0f);

    // Strictly after the delay: five units an update, whatever the frame time, but not while paused.
    StepAt(start + 3.001f);
    EXPECT_EQ(prince->GetSpriteInstance().myTransform.GetTranslation().x, 1695.0f);
    // A frame of 0.05 s, two and a half times the usual one, still moves him 5 units.
    GameServices::ourTestClock.myDeltaTime = 0.05f;
    StepAt(start + 3.002f);
    EXPECT_EQ(prince->GetSpriteInstance().myTransform.GetTranslation().x, 1690.0f);
    GameServices::ourTestClock.myDeltaTime = 0.0f;
    StepAt(start + 3.003f);
    EXPECT_EQ(prince->GetSpriteInstance().myTransform.GetTranslation().x, 1690.0f);
    // The usual frame time has to come back, since a zero left here would keep him paused and the
    // loop below would run to its cap.
    GameServices::ourTestClock.myDeltaTime = FRAME_TIME;

    int frames = 0;
    // From 1690 it takes 278 updates. At 305 he is still right of 302, so he takes one more step
    // and ends at 300.
    while (!prince->IsDone() && frames++ < 1000)
    {
        QuietStep();
    }
    // (1690 - 300) / 5 steps later he is at 300, the first place at or below 302.
    EXPECT_EQ(prince->GetSpriteInstance().myTransform.GetTranslation().x, 300.0f);
    EXPECT_FALSE(knight->IsDisabled());
    // The knight's own debug output returns with him, so the print shows that he is being updated
    // again and not merely flagged as enabled.
    EXPECT_NE(QuietStep().find("NPCNpcShitKnight0\n"), std::string::npos);
    EXPECT_EQ(prince->GetSpriteInstance().myTransform.GetTranslation().x, 300.0f);
}

TEST_F(StoryEventTest, TheCreditsTriggerStopsTheLevelSoundsAndChangesSceneOnce)
{
    for (const CollisionLayer layer : {0, 1})
    {
        SCOPED_TRACE(layer);
        // The recorded calls pile up over both rounds, and the exact lists and counts below hold
        // for one round only.
        mySounds.clear();
        Place(0, "Player", "Player", 0.0f, -1000.0f);
        Place(1, "End", "SceneloadingCollider", 0.0f, 100.0f, {{"Size", {200.0f, 200.0f}}});
        Load();
        GetPlayer()->SetLayer(layer);
        QuietStep(2);
        EXPECT_EQ(GameServices::mySceneHandler->GetCurrentSceneName(), STORY_SCENE);
        EXPECT_TRUE(mySounds.empty());

        GetPlayer()->MoveTo(50.0f, 150.0f);
        QuietStep();
        // The trigger can still be found in the frame that changes the scene, although the current
        // scene name is already the new one.
        EXPECT_TRUE(Find<SceneloadingCollider>()->HasTriggered());
        EXPECT_EQ(GameServices::mySceneHandler->GetCurrentSceneName(), "CreditsScene.kvs");
        std::vector<std::pair<SoundId, float>> volumes;
        for (const SoundCall& call : mySounds)
        {
            if (call.myKind == SoundCall::Kind::SetVolume)
            {
                volumes.emplace_back(call.myId, call.myVolume);
            }
        }
        EXPECT_EQ(volumes, (std::vector<std::pair<SoundId, float>>{{32, 1.0f}, {33, 1.0f}, {34, 1.0f},
                                                                    {35, 1.0f}, {22, 1.0f}, {24, 1.0f}}));
        // Sound 28 is stopped without a volume call before it, so there are seven stops to six
        // volumes.
        EXPECT_EQ(Sounds(SoundCall::Kind::Stop),
                  (std::vector<std::pair<SoundId, bool>>{
                      {32, true}, {33, true}, {34, true}, {35, true}, {22, true}, {24, true}, {28, true}}));
        // Volumes before stops.
        EXPECT_EQ(mySounds.size(), 13u);
        // Six volume calls fill places 0 to 5 and seven stops fill 6 to 12, so these two entries
        // sit on either side of the boundary.
        EXPECT_EQ(mySounds[5].myKind, SoundCall::Kind::SetVolume);
        EXPECT_EQ(mySounds[6].myKind, SoundCall::Kind::Stop);
        GameServices::mySceneHandler.reset();
    }
}

TEST_F(StoryEventTest, ACreditsTriggerWithoutSizeNeverFires)
{
    // Emptying the type's definition takes away any default, so that leaving Size out of the
    // placement really leaves it missing.
    myDefinitions["SceneloadingCollider"] = {};
    // The player stands on the trigger's own position, so distance cannot be why it stays quiet.
    Place(0, "Player", "Player", 0.0f, 100.0f);
    Place(1, "End", "SceneloadingCollider", 0.0f, 100.0f);
    Load();
    EXPECT_NE(myLoadOutput.find("Failed to find property \"Size\" of \"End\"\n"), std::string::npos);
    // A missing size disables the collider instead of leaving one of some default size, and
    // loading goes on after the message.
    EXPECT_TRUE(Find<SceneloadingCollider>()->GetCollider().IsDisabled());
    QuietStep(3);
    EXPECT_FALSE(Find<SceneloadingCollider>()->HasTriggered());
    EXPECT_EQ(GameServices::mySceneHandler->GetCurrentSceneName(), STORY_SCENE);
    EXPECT_TRUE(mySounds.empty());
}
