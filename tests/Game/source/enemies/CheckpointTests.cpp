// Checkpoints in a level: the level start positions they publish (in normal and hardcore play), which of them
// the player's rays find, and the one-time break with its sound, clips and burst.
#include "EnemyLevel.h"

#include "Checkpoint.h"

using namespace EnemyTest;

namespace
{
using CheckpointTest = EnemyLevelTest;

// The nearest layer-11 hit of a ray, as the player's side rays ask.
bool RayHits(Orv::Vector3<float> aOrigin, Orv::Vector3<float> aDirection, BehaviourBase* aOwner = nullptr)
{
    CollisionResult result;
    const bool hit = Raycast(aOrigin, aDirection, 11, result);
    return hit && (aOwner == nullptr || result.owner == aOwner);
}

TEST_F(CheckpointTest, LiveCheckpointsPublishTheirLevelStartAndOnlyTheyAreFoundByRays)
{
    struct Case
    {
        bool myHardcoreMode;
        const char* myHardcoreCheckpoint; // null: absent
        const char* myLevelPosition;      // null: absent
        int myWrittenIndex;               // 0: nothing written
    };
    const Case cases[] = {
        {false, nullptr, "1", 1},   {false, nullptr, "2", 2},   {false, nullptr, "3", 3},
        {false, nullptr, "0", 0},   {false, nullptr, "4", 0},   {false, nullptr, "-1", 0},
        {false, nullptr, nullptr, 0}, {false, "false", "2", 2}, {true, "false", "2", 0},
        {true, "true", "2", 2},     {true, nullptr, "3", 0},
    };
    int scene = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "hardcore mode " << c.myHardcoreMode << ", HardcoreCheckpoint "
                                          << (c.myHardcoreCheckpoint ? c.myHardcoreCheckpoint : "absent")
                                          << ", LevelPosition "
                                          << (c.myLevelPosition ? c.myLevelPosition : "absent"));
        for (Orv::Vector3<float>& position : gLevelStartPositions)
        {
            position = {0.0f, 0.0f, 0.0f};
        }
        gHardcoreMode = c.myHardcoreMode;
        std::vector<Prop> props = {SpriteProp("Sprite", "Sheets/Checkpoint.tga", 128.0f, 128.0f)};
        if (c.myHardcoreCheckpoint != nullptr)
        {
            props.push_back({"HardcoreCheckpoint", "Bool", c.myHardcoreCheckpoint});
        }
        if (c.myLevelPosition != nullptr)
        {
            props.push_back({"LevelPosition", "Int", c.myLevelPosition});
        }
        Place("Checkpoint", "Checkpoint", 100.0f, -4500.0f, props);
        PlacePlayer(2000.0f, -4500.0f);
        const std::string printed = Load("Case" + std::to_string(++scene) + ".kvs");
        Step();

        for (int index = 0; index < 4; ++index)
        {
            const Orv::Vector3<float> expected =
                index == c.myWrittenIndex && index != 0 ? Orv::Vector3<float>(100.0f, -4500.0f, 0.0f)
                                                        : Orv::Vector3<float>(0.0f, 0.0f, 0.0f);
            EXPECT_EQ(gLevelStartPositions[index], expected) << "index " << index;
        }
        Checkpoint& checkpoint = *Find<Checkpoint>("Checkpoint");
        const bool live = !c.myHardcoreMode || (c.myHardcoreCheckpoint != nullptr &&
                                                std::string(c.myHardcoreCheckpoint) == "true");
        EXPECT_EQ(checkpoint.IsLive(), live);
        // A side ray through the checkpoint finds it only when it is live; the skipped one keeps its placeholder
        // at the origin, which no ray finds either, even one along y = 0.
        EXPECT_EQ(RayHits({-100.0f, -4500.0f, 0.0f}, {400.0f, 0.0f, 0.0f}, &checkpoint), live);
        EXPECT_FALSE(RayHits({-300.0f, 0.0f, 0.0f}, {600.0f, 0.0f, 0.0f}));
        if (live)
        {
            EXPECT_EQ(checkpoint.GetCollider().GetMin(), Orv::Vector3<float>(33.5f, -4590.0f, 0.0f));
            EXPECT_EQ(checkpoint.GetCollider().GetMax(), Orv::Vector3<float>(166.5f, -4410.0f, 0.0f));
            EXPECT_EQ(checkpoint.GetCollider().GetOwner(), &checkpoint);
            // The break effect is missing in this level: reported, and the checkpoint starts all the same.
            EXPECT_NE(printed.find("Failed to load particle emitter CheckpointBreak.kvp: the file is missing"),
                      std::string::npos);
        }
        else
        {
            EXPECT_TRUE(checkpoint.GetCollider().IsDisabled());
            EXPECT_EQ(checkpoint.GetCollider().GetOwner(), nullptr);
            EXPECT_EQ(printed.find("CheckpointBreak.kvp"), std::string::npos);
        }
    }
}

using CheckpointSheetTest = SheetLevelTest;

TEST_F(CheckpointSheetTest, BreaksOnceWithSoundClipsAndBurstAndIsNoLongerFound)
{
    WriteSheet("Checkpoint.tga", 1024, 384);
    myFolder.Write("CheckpointBreak.kvp", R"({"count": 3, "duration": 0.5, "Lifetime": {"min": 0.25, "max": 0.25}})");
    Place("Checkpoint", "Checkpoint", 100.0f, -4500.0f,
          {SpriteProp("Sprite", "Sheets/Checkpoint.tga", 128.0f, 128.0f), {"HardcoreCheckpoint", "Bool", "false"}});
    PlacePlayer(2000.0f, -4500.0f);
    Load();
    Checkpoint& checkpoint = *Find<Checkpoint>("Checkpoint");
    Step(2);
    // "IdleUnbroken" starts on sheet frame 9: cell 8 of 8 x 3.
    EXPECT_EQ(checkpoint.GetSprite().myUVRect, Cell(8, 8, 3));
    EXPECT_EQ(checkpoint.GetSprite().myColor, LEVEL_TINT);
    EXPECT_TRUE(RayHits({0.0f, -4500.0f, 0.0f}, {200.0f, 0.0f, 0.0f}, &checkpoint));
    EXPECT_FALSE(checkpoint.GetBreakEmitter().myPlaying);

    checkpoint.Break();
    EXPECT_TRUE(checkpoint.IsBroken());
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_CHECKPOINT), 1);
    // Shrunk onto the checkpoint's position and left there.
    const Orv::Vector3<float> at{100.0f, -4500.0f, 0.0f};
    EXPECT_EQ(checkpoint.GetCollider().GetSize(), Orv::Vector2<float>(0.0f, 0.0f));
    EXPECT_EQ(checkpoint.GetCollider().GetMin(), at);
    EXPECT_EQ(checkpoint.GetCollider().GetMax(), at);
    EXPECT_TRUE(checkpoint.GetBreakEmitter().myPlaying);
    EXPECT_EQ(checkpoint.GetBreakEmitter().myPosition, at);
    // No ray finds it any more, not even one along its exact height or straight through its position.
    EXPECT_FALSE(RayHits({0.0f, -4500.0f, 0.0f}, {200.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(RayHits({100.0f, -4600.0f, 0.0f}, {0.0f, 200.0f, 0.0f}));

    Step(); // frame 3: "Break" position 1, sheet frame 1
    EXPECT_EQ(checkpoint.GetSprite().myUVRect, Cell(0, 8, 3));
    // The burst is queued beside the checkpoint while it plays.
    EXPECT_EQ(myQueued.size(), 2u);
    EXPECT_EQ(checkpoint.GetBreakEmitter().myTint, LEVEL_TINT);

    // A second break changes nothing: no sound, no restart of the clip or the burst.
    const float burstTime = checkpoint.GetBreakEmitter().myTime;
    checkpoint.Break();
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_CHECKPOINT), 1);
    EXPECT_EQ(checkpoint.GetBreakEmitter().myTime, burstTime);

    Step(12); // frame 15: "Break" position 13, sheet frame 5
    EXPECT_EQ(checkpoint.GetSprite().myUVRect, Cell(4, 8, 3));
    Step(); // frame 16: "Break" is over, "IdleBroken" starts on sheet frame 17 without a blank frame
    EXPECT_EQ(checkpoint.GetSprite().myUVRect, Cell(16, 8, 3));
    // The half-second burst has ended: only the checkpoint is queued.
    EXPECT_FALSE(checkpoint.GetBreakEmitter().myPlaying);
    EXPECT_EQ(myQueued.size(), 1u);
    Step(24); // "IdleBroken" loops
    EXPECT_EQ(checkpoint.GetSprite().myUVRect, Cell(16, 8, 3));
    EXPECT_TRUE(WasQueued(checkpoint.GetSprite()));
    EXPECT_FALSE(RayHits({0.0f, -4500.0f, 0.0f}, {200.0f, 0.0f, 0.0f}));
}
} // namespace
