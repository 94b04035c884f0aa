// Spikes and the two upgrade pickups in a level: the boxes they place, and pickups leaving the scene after the
// frame in which a player box touches them, still found by the player in that frame.
#include "EnemyLevel.h"

#include "Spikes.h"
#include "UpgradePickups.h"

using namespace EnemyTest;

namespace
{
using SpikesAndPickupsTest = EnemyLevelTest;

TEST_F(SpikesAndPickupsTest, SpikesAreABoxOfTheirSpriteCentredOnTheirPlace)
{
    // The sprite's pivot does not move the box.
    Place("Spikes", "Spikes", 1000.0f, -300.0f,
          {{"SpikeSprite", "Sprite", R"({"textures": ["Sheets/Spikes.tga"], "pivot": [0, 1], "size": [400, 60]})"}});
    PlacePlayer(1000.0f, -250.0f);
    Load();
    Step();
    const Spikes& spikes = *Find<Spikes>("Spikes");
    EXPECT_EQ(spikes.GetCollider().GetLayer(), 12);
    EXPECT_EQ(spikes.GetCollider().GetOwner(), &spikes);
    EXPECT_EQ(spikes.GetCollider().GetMin(), Orv::Vector3<float>(800.0f, -330.0f, 0.0f));
    EXPECT_EQ(spikes.GetCollider().GetMax(), Orv::Vector3<float>(1200.0f, -270.0f, 0.0f));
    EXPECT_EQ(Player().myTouched, std::set<int>{12});
}

TEST_F(SpikesAndPickupsTest, PickupsLeaveAfterThePassInWhichAPlayerBoxTouchesThem)
{
    Place("UpgradeSpikeBoots", "Boots", 0.0f, 500.0f, {SpriteProp("Sprite", "Sheets/Boots.tga", 64.0f, 64.0f)});
    Place("UpgradeJumpAbility", "Jump", 1000.0f, 500.0f, {SpriteProp("Sprite", "Sheets/Jump.tga", 64.0f, 64.0f)});
    // Updated after both pickups.
    PlacePlayer(-3000.0f, 0.0f);
    Load();
    Step();
    ASSERT_NE(Find<UpgradeSpikeBoots>("Boots"), nullptr);
    ASSERT_NE(Find<UpgradeJumpAbility>("Jump"), nullptr);
    const UpgradeJumpAbility& jump = *Find<UpgradeJumpAbility>("Jump");
    EXPECT_EQ(jump.GetCollider().GetLayer(), 8);
    EXPECT_EQ(Find<UpgradeSpikeBoots>("Boots")->GetCollider().GetLayer(), 9);
    // 133 x 180 whatever the sprite's size.
    EXPECT_EQ(jump.GetCollider().GetMin(), Orv::Vector3<float>(933.5f, 410.0f, 0.0f));
    EXPECT_EQ(jump.GetCollider().GetMax(), Orv::Vector3<float>(1066.5f, 590.0f, 0.0f));

    // The boots pickup marks itself first; the player, updated later in the same pass, still finds it.
    Player().MoveTo(0.0f, 500.0f);
    Step();
    EXPECT_EQ(Player().myTouched, std::set<int>{9});
    EXPECT_EQ(Find<UpgradeSpikeBoots>("Boots"), nullptr);
    EXPECT_FALSE(Player().Touches(9));
    ASSERT_NE(Find<UpgradeJumpAbility>("Jump"), nullptr);

    // A second player box, as the backup box of a dead player is, takes the jump pickup too.
    LooseBox backup(0, {50.0f, 50.0f}, 1000.0f, 500.0f);
    Step();
    EXPECT_EQ(Find<UpgradeJumpAbility>("Jump"), nullptr);
    EXPECT_FALSE(backup.myBox.CheckCollisionWithLayer(8));
}
} // namespace
