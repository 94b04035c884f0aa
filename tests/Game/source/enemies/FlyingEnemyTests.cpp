// The flying enemy in a level: the patrol's turn points, turning at walls, the bob in step with the wing clip,
// the wings sound, and death by a stomp from above with the revival that the player's death brings.
#include "EnemyLevel.h"

#include "FlyingEnemy.h"

#include <cmath>

using namespace EnemyTest;

namespace
{
std::vector<Prop> FlyerProps(float aRange, float aSpeed, bool aRight, bool aStatic)
{
    return {{"FlySpeed", "Float", std::to_string(aSpeed)},
            {"Range", "Float", std::to_string(aRange)},
            {"Right Direction", "Bool", aRight ? "true" : "false"},
            {"IsStatic", "Bool", aStatic ? "true" : "false"},
            SpriteProp("sprite", "Sheets/Flyer.tga", 256.0f, 128.0f)};
}

using FlyingEnemyTest = EnemyLevelTest;
using FlyingEnemySheetTest = SheetLevelTest;

TEST_F(FlyingEnemyTest, PatrolsPastItsRangeTurnsAtWallsAndLeavesPlayersItCannotHurtAlone)
{
    Place("Flyer", "Patrol", 1000.0f, 0.0f, FlyerProps(200.0f, 100.0f, true, false));
    Place("Flyer", "Left", 0.0f, 1000.0f, FlyerProps(200.0f, 100.0f, false, false));
    Place("Flyer", "Static", 0.0f, 2000.0f, FlyerProps(200.0f, 100.0f, true, true));
    // A wall from x 100 to 200 beside a flyer whose box is 128 wide: the box first reaches it drawn at 37.5.
    Place("Flyer", "Walled", 0.0f, 3000.0f, FlyerProps(1000.0f, 100.0f, true, false));
    PlaceTile("Wall", 150.0f, 3000.0f, 100.0f, 400.0f);
    Place("Flyer", "Touched", 0.0f, -1000.0f, FlyerProps(200.0f, 100.0f, true, true));
    Place("Flyer", "Below", 0.0f, -2000.0f, FlyerProps(200.0f, 100.0f, true, true));
    PlacePlayer(100000.0f, 0.0f);
    Load();
    // The player's main box over one flyer, its boots box right under another (the flyer bobs 19.26 down).
    LooseBox mainBox(0, {100.0f, 100.0f}, 0.0f, -1000.0f);
    LooseBox bootsBelow(1, {100.0f, 100.0f}, 0.0f, -2100.0f);

    struct Expect
    {
        int myFrame;
        const char* myFlyer;
        float myOffset;
        float myDirection;
    };
    // 6.25 a frame: the offset passes 200 at frame 33 and -200 at frame 99, turning just past each.
    const Expect expected[] = {
        {1, "Left", -6.25f, -1.0f},     {6, "Walled", 37.5f, 1.0f},    {7, "Walled", 43.75f, -1.0f},
        {32, "Patrol", 200.0f, 1.0f},   {33, "Patrol", 206.25f, -1.0f}, {34, "Patrol", 200.0f, -1.0f},
        {99, "Patrol", -206.25f, 1.0f}, {100, "Patrol", -200.0f, 1.0f}, {100, "Static", 0.0f, 1.0f},
    };
    for (const Expect& e : expected)
    {
        Step(e.myFrame - myFrame);
        SCOPED_TRACE(::testing::Message() << e.myFlyer << " at frame " << e.myFrame);
        const FlyingEnemy& flyer = *Find<FlyingEnemy>(e.myFlyer);
        EXPECT_FLOAT_EQ(flyer.GetPatrolOffset(), e.myOffset);
        EXPECT_EQ(flyer.GetDirection(), e.myDirection);
        // Drawn at home x plus the offset.
        EXPECT_FLOAT_EQ(flyer.GetSprite().myTransform(4, 1), flyer.GetSceneObject()->translation.x + e.myOffset);
    }
    for (const char* name : {"Touched", "Below"})
    {
        const FlyingEnemy& flyer = *Find<FlyingEnemy>(name);
        EXPECT_EQ(flyer.GetState(), 0) << name;
        EXPECT_EQ(flyer.GetCollider().GetLayer(), 2) << name;
        EXPECT_TRUE(flyer.IsActive()) << name;
    }
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_FLYING_ENEMY_DEAD), 0);
    EXPECT_EQ(Find<FlyingEnemy>("Patrol")->GetSprite().myColor, LEVEL_TINT);
}

TEST_F(FlyingEnemyTest, WingsStartOneSecondAfterStartAndAMissingPropertyOnlyReports)
{
    Place("Flyer", "Flyer", 0.0f, 0.0f, FlyerProps(200.0f, 100.0f, true, false));
    Place("Flyer", "Other", 0.0f, 1000.0f, FlyerProps(200.0f, 100.0f, true, false));
    PlacePlayer(100000.0f, 0.0f);
    Load();
    Step(16); // total time 1.0: not yet past it
    EXPECT_EQ(CountSounds(SoundCall::Kind::Play, SOUND_WINGS), 0);
    Step();
    ASSERT_EQ(CountSounds(SoundCall::Kind::Play, SOUND_WINGS), 2);
    EXPECT_FALSE(mySounds.back().myFlag);

    // Without properties: one message each, in the order they are read, and a flyer that stays put.
    Place("Flyer", "Bare", 0.0f, 0.0f);
    PlacePlayer(100000.0f, 0.0f);
    const std::string printed = Load("Bare.kvs");
    const size_t speed = printed.find("Failed to find property \"FlySpeed\" of \"Bare\"");
    const size_t range = printed.find("Failed to find property \"Range\" of \"Bare\"");
    const size_t right = printed.find("Failed to find property \"Right Direction\" of \"Bare\"");
    const size_t still = printed.find("Failed to find property \"IsStatic\" of \"Bare\"");
    ASSERT_NE(still, std::string::npos);
    EXPECT_LT(speed, range);
    EXPECT_LT(range, right);
    EXPECT_LT(right, still);
    Step(10);
    const FlyingEnemy& bare = *Find<FlyingEnemy>("Bare");
    EXPECT_EQ(bare.GetPatrolOffset(), 0.0f);
    EXPECT_EQ(bare.GetDirection(), -1.0f);
}

TEST_F(FlyingEnemySheetTest, BobsOnceForEachLoopOfItsWingClip)
{
    WriteSheet("Flyer.tga", 1024, 512);
    Place("Flyer", "Bobber", 0.0f, 500.0f, FlyerProps(200.0f, 100.0f, true, true));
    PlacePlayer(100000.0f, 0.0f);
    Load();

    struct Expect
    {
        int myFrame;
        int myPosition;
        float myBob;
    };
    // y = home - cos((n - 1) / 23 x 6.283184) x 20, n the position in "FlyingIdle" (one step a frame from 0).
    const Expect expected[] = {{1, 0, -19.2583f}, {2, 1, -20.0f},      {7, 6, -4.0691f},
                               {13, 12, 19.8137f}, {24, 23, -19.2583f}, {25, 0, -19.2583f}};
    // 1-based sheet frames of "FlyingIdle" by position.
    const int clip[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2};
    for (const Expect& e : expected)
    {
        Step(e.myFrame - myFrame);
        SCOPED_TRACE(::testing::Message() << "frame " << e.myFrame);
        const FlyingEnemy& flyer = *Find<FlyingEnemy>("Bobber");
        EXPECT_EQ(flyer.GetAnimator().GetCurrentFrame(), e.myPosition);
        EXPECT_NEAR(flyer.GetCurrentPosition().y - 500.0f, e.myBob, 1e-3f);
        EXPECT_NEAR(flyer.GetSprite().myTransform(4, 2) - 500.0f, e.myBob, 1e-3f);
        EXPECT_EQ(flyer.GetSprite().myTransform(4, 1), 0.0f);
        // A sheet of 4 x 4 cells of 256 x 128.
        EXPECT_EQ(flyer.GetSprite().myUVRect, Cell(clip[e.myPosition] - 1, 4, 4));
        EXPECT_TRUE(WasQueued(flyer.GetSprite()));
    }
}

TEST_F(FlyingEnemySheetTest, StompedFromAboveItDiesAndTheNextPlayerDeathBringsItBack)
{
    WriteSheet("Flyer.tga", 1024, 512);
    Place("Flyer", "Target", 0.0f, 0.0f, FlyerProps(200.0f, 100.0f, true, true));
    PlacePlayer(2000.0f, 0.0f, 1, {100.0f, 100.0f});
    Load();
    Step(20);
    FlyingEnemy& flyer = *Find<FlyingEnemy>("Target");
    const int wings = CountSounds(SoundCall::Kind::Play, SOUND_WINGS);
    EXPECT_EQ(wings, 4); // frames 17 to 20

    // The booted player lands on it from above: the box it meets was drawn 4.07 below home (bob position 19).
    Player().MoveTo(0.0f, 60.0f);
    Step(); // frame 21
    EXPECT_EQ(flyer.GetState(), 1);
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_FLYING_ENEMY_DEAD), 1);
    // The box is switched off only in the next update: the player may meet layer 2 once more.
    EXPECT_EQ(flyer.GetCollider().GetLayer(), 2);

    Step(); // frame 22
    EXPECT_EQ(flyer.GetCollider().GetLayer(), NO_COLLISION_LAYER);
    EXPECT_EQ(flyer.GetCollider().GetSize(), Orv::Vector2<float>(256.0f, 128.0f));
    EXPECT_FALSE(Player().Touches(2));
    // Still overlapping, but the death sound plays once.
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_FLYING_ENEMY_DEAD), 1);

    Step(6); // frame 28: dying stands at its home height
    EXPECT_EQ(flyer.GetCurrentPosition().y, 0.0f);
    EXPECT_TRUE(WasQueued(flyer.GetSprite()));
    Step(5); // frame 33: the 12th of "Dying"'s 13 steps
    EXPECT_TRUE(flyer.IsActive());
    EXPECT_EQ(flyer.GetState(), 1);

    Step(); // frame 34: "Dying" ends
    EXPECT_FALSE(flyer.IsActive());
    EXPECT_TRUE(flyer.IsDead());
    EXPECT_FALSE(WasQueued(flyer.GetSprite()));
    // No wings while dying: only frame 21 added one.
    EXPECT_EQ(CountSounds(SoundCall::Kind::Play, SOUND_WINGS), wings + 1);

    // The player dies in the very next frame: the scene handler revives the flyer before it updates.
    Player().SetDead(true);
    Player().MoveTo(2000.0f, 0.0f);
    Step(); // frame 35
    EXPECT_TRUE(flyer.IsActive());
    EXPECT_FALSE(flyer.IsDead());
    EXPECT_EQ(flyer.GetState(), 0);
    EXPECT_EQ(flyer.GetCollider().GetLayer(), 2);
    EXPECT_EQ(flyer.GetCollider().GetSize(), Orv::Vector2<float>(128.0f, 96.0f));
    EXPECT_TRUE(WasQueued(flyer.GetSprite()));

    // Alive again, it can be stomped again, and the sound is armed again.
    Player().SetDead(false);
    Player().MoveTo(0.0f, 60.0f);
    Step(); // frame 36
    EXPECT_EQ(flyer.GetState(), 1);
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_FLYING_ENEMY_DEAD), 2);
}
} // namespace
