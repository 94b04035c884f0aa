// The spitting enemy and its projectile in a level: the spit cycle frame by frame, flights that end at a wall,
// at the player or far away, mirrored spitters, missing properties, and a waiting projectile that must neither
// kill nor spend the next spit.
#include "EnemyLevel.h"

#include "SpittingEnemy.h"

using namespace EnemyTest;

namespace
{
// A spitter watching a 400 x 300 box centred aVicinity away from it, spitting 100 x 100 shots.
std::vector<Prop> SpitterProps(bool aRight, const char* aVicinity, const char* aSpeed = "600.0")
{
    std::vector<Prop> props = {SpriteProp("SpitterSprite", "Sheets/Spitter.tga", 128.0f, 256.0f),
                               SpriteProp("ProjectileSprite", "Sheets/Shot.tga", 100.0f, 100.0f),
                               {"IsRight", "Bool", aRight ? "true" : "false"},
                               {"VicinitySize", "Float2", "[400, 300]"}};
    if (aVicinity != nullptr)
    {
        props.push_back({"VicinityPosition", "Float3", aVicinity});
    }
    if (aSpeed != nullptr)
    {
        props.push_back({"ProjectileSpeed", "Float", aSpeed});
    }
    return props;
}

class SpittingEnemyTest : public SheetLevelTest
{
protected:
    void SetUp() override
    {
        SheetLevelTest::SetUp();
        WriteSheet("Spitter.tga", 1024, 768);
        WriteSheet("Shot.tga", 512, 128);
    }
    const Projectile& Shot(const std::string& aSpitter) const
    {
        return *Find<SpittingEnemy>(aSpitter)->GetProjectile();
    }
};

TEST_F(SpittingEnemyTest, ChargesSpitsRestsAndChargesAgainWhileThePlayerStaysNear)
{
    Place("Spitter", "Spitter", 0.0f, 0.0f, SpitterProps(true, "[0, 300, 0]"));
    PlaceTile("Wall", 350.0f, 0.0f, 100.0f, 400.0f);
    PlacePlayer(2000.0f, 0.0f);
    Load();
    const SpittingEnemy& spitter = *Find<SpittingEnemy>("Spitter");
    Step(5);
    EXPECT_EQ(spitter.GetState(), SpittingEnemy::Idle);
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_SPIT_ENEMY), 0);

    // From frame 6 the player stands in the vicinity (above the shot's path). One clip position a frame: 15 of
    // "Charge", 18 of "Spitting" (the shot leaves at position 11), 24 of "Rest".
    Player().MoveTo(0.0f, 300.0f);
    struct Expect
    {
        int myFrame;
        int myState;
        bool myShotActive;
        float myShotX;
        int mySpits;
    };
    const Expect expected[] = {
        {6, SpittingEnemy::Charge, false, 0.0f, 1},   {20, SpittingEnemy::Charge, false, 0.0f, 1},
        {21, SpittingEnemy::Spitting, false, 0.0f, 1}, {31, SpittingEnemy::Spitting, false, 0.0f, 1},
        {32, SpittingEnemy::Spitting, true, 37.5f, 1}, {39, SpittingEnemy::Rest, true, 300.0f, 1},
        {40, SpittingEnemy::Rest, false, 87.5f, 1},    {62, SpittingEnemy::Rest, false, 87.5f, 1},
        {63, SpittingEnemy::Idle, false, 87.5f, 1},    {64, SpittingEnemy::Charge, false, 87.5f, 2},
    };
    for (const Expect& e : expected)
    {
        Step(e.myFrame - myFrame);
        SCOPED_TRACE(::testing::Message() << "frame " << e.myFrame);
        EXPECT_TRUE(spitter.IsPlayerInVicinity());
        EXPECT_EQ(spitter.GetState(), e.myState);
        EXPECT_EQ(Shot("Spitter").IsActive(), e.myShotActive);
        EXPECT_FLOAT_EQ(Shot("Spitter").GetPosition().x, e.myShotX);
        EXPECT_EQ(WasQueued(Shot("Spitter").GetSprite()), e.myShotActive);
        EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_SPIT_ENEMY), e.mySpits);
        EXPECT_TRUE(WasQueued(spitter.GetSprite()));
        if (e.myFrame == 32)
        {
            // Position 11 of "Spitting" shows sheet frame 13: cell 12 of 8 x 3.
            EXPECT_EQ(spitter.GetSprite().myUVRect, Cell(12, 8, 3));
            EXPECT_EQ(spitter.GetSprite().myColor, LEVEL_TINT);
            EXPECT_EQ(Shot("Spitter").GetSprite().myColor, LEVEL_TINT);
        }
    }

    // Unloading the spitter takes its vicinity box and its projectile's box out of the collision list.
    Load("Empty.kvs");
    EXPECT_TRUE(gDynamicColliders.empty());
}

TEST_F(SpittingEnemyTest, ShotsFlyStraightUntilTheyTouchTheLevelOrGoFarAway)
{
    Place("Spitter", "Right", 0.0f, 0.0f, SpitterProps(true, "[0, 300, 0]"));
    PlaceTile("Right wall", 350.0f, 0.0f, 100.0f, 400.0f);
    Place("Spitter", "Left", 0.0f, 1000.0f, SpitterProps(false, "[0, 300, 0]"));
    PlaceTile("Left wall", -350.0f, 1000.0f, 100.0f, 400.0f);
    Place("Spitter", "Open", 0.0f, 2000.0f, SpitterProps(true, "[0, 300, 0]"));
    PlacePlayer(100000.0f, 0.0f);
    Load();
    {
        // The player stands in all three vicinities from the first frame, so each shot leaves at frame 27.
        LooseBox nearRight(0, {50.0f, 50.0f}, 0.0f, 300.0f);
        LooseBox nearLeft(0, {50.0f, 50.0f}, 0.0f, 1300.0f);
        LooseBox nearOpen(0, {50.0f, 50.0f}, 0.0f, 2300.0f);

        struct Expect
        {
            int myFrame;
            const char* mySpitter;
            bool myActive;
            bool myHasHit;
            float myX;
        };
        // 37.5 a frame from the spitter's centre; the box follows one frame behind, so a wall from 300 is seen
        // when the box drawn at 262.5 reaches it (frame 34) and the shot is gone in the next update, already one
        // step on from the restart point 50 in front of the spitter.
        const Expect expected[] = {
            {26, "Right", false, false, 0.0f},   {27, "Right", true, false, 37.5f},  {27, "Left", true, false, -37.5f},
            {33, "Right", true, false, 262.5f},  {34, "Right", true, true, 300.0f},  {34, "Left", true, true, -300.0f},
            {35, "Right", false, false, 87.5f},  {35, "Left", false, false, -87.5f}, {160, "Open", true, false, 5025.0f},
            {161, "Open", true, true, 5062.5f}, {162, "Open", false, false, 87.5f},
        };
        for (const Expect& e : expected)
        {
            if (e.myFrame > myFrame)
            {
                Step(e.myFrame - myFrame);
            }
            ASSERT_EQ(myFrame, e.myFrame) << "keep the table in frame order";
            SCOPED_TRACE(::testing::Message() << e.mySpitter << " at frame " << e.myFrame);
            const Projectile& shot = Shot(e.mySpitter);
            EXPECT_EQ(shot.IsActive(), e.myActive);
            EXPECT_EQ(shot.HasHit(), e.myHasHit);
            EXPECT_FLOAT_EQ(shot.GetPosition().x, e.myX);
            EXPECT_EQ(shot.GetPosition().y, shot.GetStartPosition().y);
            // Only a flying shot is deadly.
            EXPECT_EQ(shot.GetCollider().GetLayer(), e.myActive ? 3 : NO_COLLISION_LAYER);
        }
        for (const char* name : {"Right", "Left"})
        {
            SCOPED_TRACE(name);
            const float facing = std::string(name) == "Right" ? 1.0f : -1.0f;
            // Both sprites face the spitting side; the shot's box keeps its unmirrored size.
            EXPECT_EQ(Find<SpittingEnemy>(name)->GetSprite().mySize.x, 128.0f * facing);
            EXPECT_EQ(Shot(name).GetSprite().mySize.x, 100.0f * facing);
            EXPECT_EQ(Shot(name).GetCollider().GetSize(), Orv::Vector2<float>(100.0f, 100.0f));
            EXPECT_EQ(Shot(name).GetStartPosition().x, 50.0f * facing);
        }
    }

    // Without "ProjectileSpeed" or "VicinityPosition": a message each, a vicinity on the spitter itself and a
    // shot that stays where it was let go.
    Place("Spitter", "Lacking", 0.0f, 0.0f, SpitterProps(true, nullptr, nullptr));
    PlacePlayer(100000.0f, 0.0f);
    const std::string printed = Load("Lacking.kvs");
    EXPECT_NE(printed.find("Failed to find property \"ProjectileSpeed\" of \"Lacking\""), std::string::npos);
    EXPECT_NE(printed.find("Failed to find property \"VicinityPosition\" of \"Lacking\""), std::string::npos);
    const SpittingEnemy& lacking = *Find<SpittingEnemy>("Lacking");
    EXPECT_EQ(lacking.GetVicinityCollider().GetCentre(), Orv::Vector3<float>(0.0f, 0.0f, 0.0f));
    LooseBox behind(0, {50.0f, 50.0f}, -150.0f, 0.0f);
    Step(60);
    EXPECT_TRUE(Shot("Lacking").IsActive());
    EXPECT_EQ(Shot("Lacking").GetPosition(), Orv::Vector2<float>(0.0f, 0.0f));
}

TEST_F(SpittingEnemyTest, AWaitingShotNeitherKillsNorSpendsTheNextSpit)
{
    // The player stands right at the spitter's mouth, where the shot waits between flights.
    Place("Spitter", "Spitter", 0.0f, 0.0f, SpitterProps(true, "[50, 0, 0]"));
    PlacePlayer(50.0f, 0.0f, 0, {60.0f, 60.0f});
    Load();
    for (int frame = 1; frame <= 26; ++frame)
    {
        Step();
        ASSERT_FALSE(Player().Touches(3)) << "frame " << frame;
    }
    Step(); // frame 27: let go, it meets the player at once
    EXPECT_TRUE(Shot("Spitter").IsActive());
    EXPECT_TRUE(Shot("Spitter").HasHit());
    EXPECT_TRUE(WasQueued(Shot("Spitter").GetSprite()));
    EXPECT_TRUE(Player().Touches(3));

    // Back at its restart point, still over the player, it neither kills nor records a hit.
    for (int frame = 28; frame <= 84; ++frame)
    {
        Step();
        ASSERT_FALSE(Player().Touches(3)) << "frame " << frame;
        ASSERT_FALSE(Shot("Spitter").HasHit()) << "frame " << frame;
    }
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_SPIT_ENEMY), 2);

    Step(); // frame 85: the second spit flies and is drawn
    EXPECT_TRUE(Shot("Spitter").IsActive());
    EXPECT_TRUE(WasQueued(Shot("Spitter").GetSprite()));
    EXPECT_TRUE(Player().Touches(3));
}
} // namespace
