// The player's data, drawing and movement on a fixed-step clock: what Init reads and builds, the queued sprite
// and its height tint, the camera following a landing, standing, walking, the charge jump at every frame step
// (apex, the frame falling starts, the landing), the level rays (steps, edges, walls, ceilings) and the
// level-select start.
#include "PlayerRig.h"

#include <cmath>

using namespace PlayerTest;

namespace
{
class PlayerMovement : public PlayerRig
{
protected:
    // A player standing on a floor whose top is at 0.
    Player& Stand(float aX = 0.0f)
    {
        AddFloor(0.0f);
        Player& player = MakePlayer(aX, HALF_HEIGHT);
        Step();
        return player;
    }

    // Presses jump, holds it for aFrames frames (the direction key held all along when given) and releases it.
    void ChargeAndRelease(int aFrames, WPARAM aDirection = 0)
    {
        std::vector<Message> press{Down(KEY_JUMP)};
        if (aDirection != 0)
        {
            press.push_back(Down(aDirection));
        }
        Step(press);
        Steps(aFrames - 1);
        Step({Up(KEY_JUMP)});
    }
};
} // namespace

TEST_F(PlayerMovement, InitReadsItsObjectAndBuildsSheetsBoxesAndClips)
{
    Player& player = MakePlayer(100.0f, 500.0f);
    EXPECT_EQ(myInitOutput, "");
    EXPECT_EQ(player.GetPosition(), Orv::Vector2f(100.0f, 500.0f));
    EXPECT_EQ(player.GetState(), PlayerState::Idle);
    EXPECT_TRUE(player.CanJump());

    const std::vector<Orv::Sprite3DInstanceData>& sheets = player.GetSpriteSheets();
    ASSERT_EQ(sheets.size(), 5u);
    const float widths[5] = {256.0f, 250.0f, 252.0f, 254.0f, 248.0f};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(sheets[i].mySize.x, widths[i]) << i;
        EXPECT_EQ(sheets[i].myPivot, Orv::Vector2f(0.5f, 0.575f)) << i;
    }
    EXPECT_EQ(player.GetCurrentSheetIndex(), 0);

    const BoxCollider2D& box = player.GetCollider();
    EXPECT_EQ(box.GetLayer(), 0);
    EXPECT_EQ(box.GetSize(), Orv::Vector2f(133.0f, 180.0f));
    EXPECT_EQ(box.GetMin(), Orv::Vector3f(100.0f - 66.5f, 410.0f, 0.0f));
    EXPECT_EQ(box.GetMax(), Orv::Vector3f(166.5f, 590.0f, 0.0f));
    EXPECT_EQ(player.GetColliderBackup().GetLayer(), 0);
    EXPECT_EQ(player.GetSphereCollider().GetLayer(), NO_COLLISION_LAYER);
    EXPECT_EQ(player.GetSphereCollider().GetRadius(), 0.0f);
    EXPECT_EQ(player.GetDeathLineIndicator().GetLine(), Orv::Vector2f(100.0f, 500.0f - DEATH_DISTANCE));
    EXPECT_EQ(Clip(), "Idle");
    EXPECT_TRUE(player.GetAnimator().IsPlaying());
    // The camera snaps 450 below the player.
    EXPECT_EQ(player.GetCameraController().GetFollowY(), 50.0f);
    EXPECT_TRUE(player.GetMiniSkirtUnlockedCanvas().IsHidden());
    EXPECT_TRUE(player.GetSpikeBootsUnlockedCanvas().IsHidden());
    EXPECT_EQ(player.GetSkipPromptAlpha(), 0.0f);

    EXPECT_EQ(Player::StringifyState(PlayerState::SquattingStart), "SquattingStart");
    EXPECT_EQ(Player::StringifyState(PlayerState::FailJump), "Unknown state");
    EXPECT_EQ(Player::StringifyState(PlayerState::ScriptedEventsSword), "Unknown state");
    EXPECT_EQ(Player::StringifyScriptedStateSword(static_cast<ScriptedStateSword>(12)),
              "ERROR went to Default in <StringifyScriptedStateSword>");
    EXPECT_EQ(Player::StringifyScriptedStateKnight(ScriptedStateKnight::LongIdleW1), "LongIdleW1");
}

TEST_F(PlayerMovement, RenderQueuesTheCurrentSheetAtThePositionWithTheFirstIdleCell)
{
    // Characters black at 0 and white at 1000: the tint follows the player's height.
    GameServices::myYLevelColors = std::make_unique<YLevelColors>(myFolder.Write("Grey.json", R"({"Colors":{
        "Character":[{"YLevel":0.0,"Color":[0.0,0.0,0.0,1.0]},{"YLevel":1000.0,"Color":[1.0,1.0,1.0,1.0]}]}})"));
    MakePlayer(100.0f, 500.0f);
    Drawer().my3DQueue.clear();
    myPlayer->Render();
    ASSERT_EQ(Drawer().my3DQueue.size(), 1u);
    const Orv::SpriteQueueEntry& entry = Drawer().my3DQueue[0];
    ASSERT_EQ(entry.my3DInstances, &myPlayer->GetSpriteSheets()[0]);
    EXPECT_EQ(entry.myInstanceCount, 1u);
    EXPECT_EQ(entry.my3DInstances->myTransform.GetTranslation(), Orv::Vector3f(100.0f, 500.0f, 0.0f));
    // Cell 1 of a 1024 x 768 sheet of 128-pixel cells: the first eighth of the width, the first sixth of the height.
    EXPECT_EQ(entry.my3DInstances->myUVRect, Orv::Vector4f(0.0f, 0.0f, 0.125f, 128.0f / 768.0f));
    EXPECT_EQ(entry.my3DInstances->myColor, Orv::Color(0.5f, 0.5f, 0.5f, 1.0f));
    ASSERT_NE(entry.mySharedData->myColorTexture, nullptr);
    EXPECT_FALSE(entry.mySharedData->myColorTexture->IsPlaceholder());
    myPlayer.reset();
    Drawer().my3DQueue.clear();
    MakePlayer(100.0f, 250.0f).Render();
    ASSERT_EQ(Drawer().my3DQueue.size(), 1u);
    EXPECT_EQ(Drawer().my3DQueue[0].my3DInstances->myColor, Orv::Color(0.25f, 0.25f, 0.25f, 1.0f));
}

TEST_F(PlayerMovement, TheCameraFollowsWhereThePlayerLandsNotTheFall)
{
    AddFloor(0.0f);
    Player& player = MakePlayer(0.0f, 500.0f);
    const CameraController& camera = player.GetCameraController();
    // In the air the target stays where the player was made: 450 below 500.
    while (player.GetFloorContact() >= 0.0f && Y() > 0.0f)
    {
        EXPECT_EQ(camera.GetTargetY(), 50.0f);
        Step();
    }
    ASSERT_EQ(Y(), HALF_HEIGHT);
    Steps(2);
    EXPECT_EQ(camera.GetTargetY(), HALF_HEIGHT - 450.0f);
    // Each frame the camera closes 1.5 x 1/64 of the remaining distance.
    for (int frame = 0; frame < 3; ++frame)
    {
        const float before = camera.GetFollowY();
        Step();
        EXPECT_FLOAT_EQ(camera.GetFollowY(), before + 1.5f / 64.0f * (HALF_HEIGHT - 450.0f - before));
        EXPECT_EQ(GameServices::myCamera->GetTransform().GetTranslation().y, camera.GetFollowY());
    }
    EXPECT_LT(camera.GetFollowY(), 50.0f);
}

TEST_F(PlayerMovement, MissingPropertiesAndFilesAreReportedAndThePlayerStillRuns)
{
    std::filesystem::remove(myFolder.GetPath() / "LandParticle.kvp");
    Player& player = MakePlayer(0.0f, 0.0f, {});
    EXPECT_NE(myInitOutput.find("Failed to find property \"moveSpeed\" of \"Player\"\n"), std::string::npos);
    EXPECT_NE(myInitOutput.find("Failed to find property \"cellingBounceMultiplier\" of \"Player\"\n"),
              std::string::npos);
    EXPECT_NE(myInitOutput.find("Failed to get sprite 3D instance data property of: \"Player\"\n"), std::string::npos);
    EXPECT_NE(myInitOutput.find("Failed to load particle emitter LandParticle.kvp"), std::string::npos);
    EXPECT_FALSE(player.CanJump());
    // Without a sheet the animator holds no clip; the player still updates and draws.
    EXPECT_EQ(Clip(), "");
    testing::internal::CaptureStdout();
    Steps(30);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(myQueuedLastFrame, 1u);
}

TEST_F(PlayerMovement, StandingStillNeverDriftsAndTurnsToLongIdleOnce)
{
    Player& player = Stand();
    EXPECT_EQ(Y(), HALF_HEIGHT);
    EXPECT_EQ(player.GetFloorContact(), -1.0f);
    Steps(200);
    EXPECT_EQ(Y(), HALF_HEIGHT);
    EXPECT_EQ(State(), PlayerState::Idle);

    // Stillness is counted from the frame the player stops; LongIdle comes on the first frame past 5 s.
    Step({Down(KEY_RIGHT)});
    Steps(2);
    Step({Up(KEY_RIGHT)});
    EXPECT_EQ(State(), PlayerState::Idle);
    const float stopped = Now();
    StepUntil([&] { return State() == PlayerState::LongIdle; }, 400);
    EXPECT_EQ(Now() - stopped, 5.0f + 1.0f / 64.0f);
    Steps(100);
    EXPECT_EQ(Y(), HALF_HEIGHT);
    EXPECT_EQ(X(), 8.0f);
    EXPECT_EQ(Clip(), "LongIdle");
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_VINE_BOOM), 1);
}

TEST_F(PlayerMovement, WalkingMovesAtMoveSpeedFromTheSecondFrameAndFacesTheWay)
{
    Player& player = Stand();
    Step({Down(KEY_RIGHT)});
    EXPECT_EQ(X(), 0.0f); // a key counts as held from its second frame
    Steps(10);
    EXPECT_EQ(X(), 40.0f);
    EXPECT_EQ(State(), PlayerState::Walking);
    EXPECT_EQ(Clip(), "Walking");
    EXPECT_EQ(player.GetSpriteSheets()[0].mySize.x, -256.0f);
    EXPECT_GT(CountSounds(SoundCall::Kind::Play, SOUND_WALKING), 0);

    // Left and right together go right.
    Step({Down(KEY_LEFT)});
    Step();
    EXPECT_EQ(X(), 48.0f);
    Step({Up(KEY_RIGHT)});
    EXPECT_EQ(X(), 44.0f);
    EXPECT_EQ(player.GetSpriteSheets()[0].mySize.x, 256.0f);

    Step({Up(KEY_LEFT)});
    EXPECT_EQ(X(), 44.0f);
    EXPECT_EQ(State(), PlayerState::Idle);
    EXPECT_EQ(Y(), HALF_HEIGHT);
}

// Straight-up jumps, charged aCharge seconds, at each frame step. With gravity g = -2048, a release at speed V moves
// dt V in its own frame and dt (V + g k dt) in flight frame k, so after N flight frames the height gained is
// h(N) = (N + 1) dt (V - 1024 dt N): the apex is V^2 / 4096 + V dt / 2 (reached at k = V / (2048 dt), an integer
// here), falling starts on the frame after it, and the landing is the first frame with h below the 9-unit floor
// band: h is 0 at N0 = V / (1024 dt), and h(N0 - j) = (V / 1024 - (j - 1) dt) 1024 j dt. Rows 1/128 and 1/256 of the short charge rise less than the band in their release
// frame: they only take off because a floor right after a take-off counts only where it lifts the feet.
TEST_F(PlayerMovement, JumpTableApexFallingAndLandingAtEveryFrameStep)
{
    struct Row
    {
        float myStep;
        int myChargeFrames;
        float mySpeed;
        float myApexY;
        int myFallingFrame;
        int myLandingFrame;
        float myLandingY;
    };
    const Row rows[] = {
        // A quarter-second charge: t = 0.5, V = 1536, apex 576 + 768 dt.
        {1.0f / 32.0f, 8, 1536.0f, 90.0f + 600.0f, 25, 48, 90.0f},
        {1.0f / 64.0f, 16, 1536.0f, 90.0f + 588.0f, 49, 96, 90.0f},
        {1.0f / 128.0f, 32, 1536.0f, 90.0f + 582.0f, 97, 192, 90.0f},
        {1.0f / 256.0f, 64, 1536.0f, 90.0f + 579.0f, 193, 383, 90.0f + 6.0f},
        // A 1/32 s charge: t = 1/16, V = 1088, apex 289 + 544 dt.
        {1.0f / 32.0f, 1, 1088.0f, 90.0f + 306.0f, 18, 34, 90.0f},
        {1.0f / 64.0f, 2, 1088.0f, 90.0f + 297.5f, 35, 68, 90.0f},
        {1.0f / 128.0f, 4, 1088.0f, 90.0f + 293.25f, 69, 135, 90.0f + 8.5f},
        {1.0f / 256.0f, 8, 1088.0f, 90.0f + 291.125f, 137, 270, 90.0f + 8.46875f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "step 1/" << 1.0f / row.myStep << ", " << row.myChargeFrames
                                        << " charge frames");
        myBoxes.clear();
        SetStep(row.myStep);
        Stand();
        mySounds.clear();
        ChargeAndRelease(row.myChargeFrames);
        EXPECT_EQ(myPlayer->GetVelocity().y, row.mySpeed);
        EXPECT_EQ(Y(), HALF_HEIGHT + row.myStep * row.mySpeed);
        EXPECT_EQ(State(), PlayerState::Jumping);
        EXPECT_EQ(myPlayer->GetTakeOffPosition().y, Y());
        EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_JUMP), 1);

        float apex = Y();
        int fallingFrame = -1;
        int landingFrame = -1;
        for (int frame = 1; frame <= 2000 && landingFrame < 0; ++frame)
        {
            Step();
            apex = std::max(apex, Y());
            if (fallingFrame < 0 && State() == PlayerState::Falling)
            {
                fallingFrame = frame;
            }
            if (State() == PlayerState::Idle)
            {
                landingFrame = frame;
            }
        }
        EXPECT_EQ(apex, row.myApexY);
        EXPECT_EQ(fallingFrame, row.myFallingFrame);
        EXPECT_EQ(landingFrame, row.myLandingFrame);
        EXPECT_EQ(Y(), row.myLandingY);
        EXPECT_EQ(X(), 0.0f);
        EXPECT_EQ(Clip(), "Land");
        EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_LAND), 1);
        EXPECT_TRUE(myPlayer->GetLandEmitter().myPlaying);
    }
}

TEST_F(PlayerMovement, HeldChargeReleasesByItselfAtTheFullForce)
{
    Stand();
    Step({Down(KEY_JUMP)});
    EXPECT_EQ(State(), PlayerState::SquattingStart);
    EXPECT_TRUE(myPlayer->IsCharging());
    // 0.5 s at 1/64 s: the 32nd frame after the press finds the full hold time and releases with t = 1.
    Steps(31);
    EXPECT_EQ(myPlayer->GetVelocity().y, 0.0f);
    Step();
    EXPECT_EQ(myPlayer->GetVelocity().y, MAX_FORCE);
    EXPECT_FALSE(myPlayer->IsCharging());
    // Apex 2048^2 / 4096 + 2048 / 128 = 1040, falling from flight frame 65, back on the floor at frame 128.
    float apex = Y();
    int frames = 0;
    StepUntil([&] {
        apex = std::max(apex, Y());
        return State() == PlayerState::Idle || ++frames > 500;
    });
    EXPECT_EQ(apex, HALF_HEIGHT + 1040.0f);
    EXPECT_EQ(frames, 128);
    EXPECT_EQ(Y(), HALF_HEIGHT);
}

TEST_F(PlayerMovement, OneHitchOfATenthOfASecondNearTheApex)
{
    // A quarter-second charge at 1/64 s, and flight frame 48 (where the rise would end) lasting 0.1 s: the apex is
    // h(47) = 588 as without the hitch; the hitch frame moves 0.1 (1536 - 2048 (47/64 + 0.1)) = -17.28, and flight
    // frame 48 + j then moves -2.7 - 0.5 j, so the height first drops below the 9-unit band 42 frames later, at
    // 588 - 17.28 - (2.7 * 42 + 0.25 * 42 * 43) = 5.82 above the floor.
    Stand();
    ChargeAndRelease(16);
    float apex = Y();
    for (int frame = 1; frame < 48; ++frame)
    {
        Step();
        apex = std::max(apex, Y());
    }
    SetStep(0.1f);
    Step();
    SetStep(1.0f / 64.0f);
    EXPECT_NEAR(Y(), HALF_HEIGHT + 588.0f - 17.28f, 1e-3f);
    int landing = 48;
    while (State() != PlayerState::Idle && landing < 500)
    {
        Step();
        ++landing;
    }
    EXPECT_EQ(apex, HALF_HEIGHT + 588.0f);
    EXPECT_EQ(landing, 90);
    EXPECT_NEAR(Y(), HALF_HEIGHT + 5.82f, 1e-2f);
}

TEST_F(PlayerMovement, SidewaysReleaseFollowsTheAngleAndForceCurves)
{
    struct Row
    {
        WPARAM myKey;
        float myMultiplier;
        Orv::Vector2f myVelocity;
    };
    // A quarter of the hold time (8 frames at 1/64): force lerp(1024, 2048, 0.25) = 1280 at lerp(45, 75, 0.25) =
    // 52.5 degrees, both components times the multiplier; straight up takes no multiplier.
    const Row rows[] = {
        {KEY_RIGHT, 1.0f, {1280.0f * 0.6087614f, 1280.0f * 0.7933533f}},
        {KEY_LEFT, 0.5f, {-640.0f * 0.6087614f, 640.0f * 0.7933533f}},
        {0, 0.5f, {0.0f, 1280.0f}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "key " << row.myKey);
        myBoxes.clear();
        std::vector<Orv::ScenePropertyDefinition> properties = PlayerProperties();
        Replace(properties, "jumpDiagonalForceMultiplier", row.myMultiplier);
        AddFloor(0.0f);
        MakePlayer(0.0f, HALF_HEIGHT, properties);
        Step();
        ChargeAndRelease(8, row.myKey);
        EXPECT_NEAR(myPlayer->GetVelocity().x, row.myVelocity.x, 1e-2f);
        EXPECT_NEAR(myPlayer->GetVelocity().y, row.myVelocity.y, 1e-2f);
        // No air control: the sideways speed stays until the landing.
        Steps(10);
        EXPECT_NEAR(myPlayer->GetVelocity().x, row.myVelocity.x, 1e-2f);
        if (row.myKey != 0)
        {
            Step({Up(row.myKey)});
        }
    }
}

TEST_F(PlayerMovement, AJumpIntoAWallReversesOnceAtEveryFrameStep)
{
    for (const float step : {1.0f / 32.0f, 1.0f / 64.0f, 1.0f / 128.0f, 1.0f / 256.0f})
    {
        SCOPED_TRACE(testing::Message() << "step 1/" << 1.0f / step);
        myBoxes.clear();
        SetStep(step);
        AddWall(300.0f, false, 0.0f, 1000.0f);
        Stand();
        mySounds.clear();
        // A quarter-second charge to the right: 1536 at 60 degrees, so vx = 768.
        ChargeAndRelease(static_cast<int>(0.25f / step), KEY_RIGHT);
        Step({Up(KEY_RIGHT)});
        const float vx = myPlayer->GetVelocity().x;
        EXPECT_NEAR(vx, 768.0f, 1e-2f);
        int reversals = 0;
        float previous = vx;
        StepUntil([&] {
            const float now = myPlayer->GetVelocity().x;
            if ((now < 0.0f) != (previous < 0.0f) && now != 0.0f)
            {
                ++reversals;
            }
            if (now != 0.0f)
            {
                previous = now;
            }
            return State() == PlayerState::Idle;
        });
        EXPECT_EQ(reversals, 1);
        EXPECT_NEAR(previous, -384.0f, 1e-2f);
        EXPECT_LE(X(), 300.0f - 66.5f);
        // Landed within the floor band.
        EXPECT_GE(Y(), HALF_HEIGHT);
        EXPECT_LT(Y(), HALF_HEIGHT + 9.0f);
        EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_BOING), 1);
        // The bounce clip's end turned the sheet to the travel direction (left: unmirrored).
        EXPECT_EQ(myPlayer->GetSpriteSheets()[0].mySize.x, 256.0f);
    }
}

TEST_F(PlayerMovement, ACeilingStopsTheRiseOnce)
{
    // The ceiling's underside at 280: a head 90 above the centre meets it at y = 190.
    AddBox(4, 0.0f, 330.0f, 4000.0f, 100.0f);
    Stand();
    ChargeAndRelease(16);
    // Flight frame 3 rises to h(3) = 4/64 (1536 - 48) = 93: the head is within the 9-unit band of the ceiling.
    StepUntil([&] { return myPlayer->GetFloorContact() > 0.0f; }, 100);
    EXPECT_EQ(Y(), HALF_HEIGHT + 93.0f);
    Step();
    EXPECT_EQ(myPlayer->GetVelocity().y, 0.0f);
    EXPECT_EQ(myPlayer->GetAirTime(), 0.1f);
    EXPECT_EQ(Clip(), "CeilingBounce");
    StepUntil([&] { return State() == PlayerState::Idle; }, 200);
    EXPECT_GE(Y(), HALF_HEIGHT);
    EXPECT_LT(Y(), HALF_HEIGHT + 9.0f);
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_BOING), 1);
}

TEST_F(PlayerMovement, LevelRaysClimbSmallStepsStopAtTallOnesAndLeaveEdges)
{
    struct Row
    {
        float myStepHeight;
        float myExpectedX;
        float myExpectedY;
    };
    // A step whose face is at x = 200: the lower side ray runs 18 above the feet, so 17 is climbed (the foot ray
    // lifts the player) and 19 blocks the box's right edge at the face.
    const Row rows[] = {{17.0f, 300.0f, HALF_HEIGHT + 17.0f}, {19.0f, 200.0f - 66.5f, HALF_HEIGHT}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "step " << row.myStepHeight);
        myBoxes.clear();
        AddBox(4, 700.0f, row.myStepHeight - 50.0f, 1000.0f, 100.0f);
        Stand();
        Step({Down(KEY_RIGHT)});
        StepUntil([&] { return X() >= 300.0f; }, 100);
        EXPECT_EQ(X(), row.myExpectedX);
        EXPECT_EQ(Y(), row.myExpectedY);
        Step({Up(KEY_RIGHT)});
    }

    // Off an edge at x = 100: the player stands while either foot ray (46.55 from the centre) meets the floor.
    myBoxes.clear();
    AddFloor(0.0f, -1900.0f);
    MakePlayer(0.0f, HALF_HEIGHT);
    Step();
    Step({Down(KEY_RIGHT)});
    StepUntil([&] { return myPlayer->GetFloorContact() == 0.0f; }, 100);
    EXPECT_EQ(X(), 148.0f);
    EXPECT_EQ(State(), PlayerState::Jumping);
    // A walk-off's take-off is the standing height.
    EXPECT_EQ(myPlayer->GetTakeOffPosition(), Orv::Vector2f(148.0f, HALF_HEIGHT));
}

TEST_F(PlayerMovement, LevelPiecesBeyondTheHeightBandAreNotSeen)
{
    // The floor's owner stands 201 below the player's centre: the box the player stands on is not a candidate.
    AddBox(4, 0.0f, HALF_HEIGHT - 201.0f, 4000.0f, 402.0f);
    MakePlayer(0.0f, HALF_HEIGHT);
    Step();
    EXPECT_EQ(Y(), HALF_HEIGHT - 0.5f);
    EXPECT_EQ(myPlayer->GetFloorContact(), 0.0f);
}

TEST_F(PlayerMovement, PauseStopsTheWholePlayer)
{
    Stand();
    Step({Down(KEY_RIGHT)});
    Steps(2);
    const float x = X();
    const float cameraY = GameServices::myCamera->GetTransform().GetTranslation().y;
    gIsPaused = true;
    Steps(20);
    EXPECT_EQ(X(), x);
    EXPECT_EQ(GameServices::myCamera->GetTransform().GetTranslation().y, cameraY);
    gIsPaused = false;
    Step();
    EXPECT_EQ(X(), x + 4.0f);
}

TEST_F(PlayerMovement, LevelSelectStartsOnTheLevelPastTheSwordSequence)
{
    gSelectedLevel = 2;
    gLevelStartPositions[2] = {500.0f, -3000.0f, 0.0f};
    gDeathCount = 3;
    gPlayTime = 12.0f;
    Player& player = MakePlayer(0.0f, HALF_HEIGHT);
    EXPECT_EQ(player.GetCurrentSheetIndex(), 2);
    EXPECT_TRUE(player.CanJump());
    EXPECT_TRUE(player.HasTouchedCheckpoint());
    EXPECT_EQ(gPlayTime, 12.0f);
    Step();
    EXPECT_EQ(gSelectedLevel, 0);
    EXPECT_EQ(player.GetCheckpointPosition(), Orv::Vector2f(500.0f, -2750.0f));
    EXPECT_EQ(X(), 500.0f);
    // The camera snaps 450 below the new height.
    EXPECT_EQ(player.GetCameraController().GetTargetY(), -3200.0f);

    // The boxes follow the sheet that is drawn: a probe at the scene start meets none of the player's boxes, one
    // at the level start does.
    Box& atStart = AddBox(NO_COLLISION_LAYER, 0.0f, HALF_HEIGHT, 10.0f, 10.0f);
    Box& atLevel = AddBox(NO_COLLISION_LAYER, X(), Y(), 10.0f, 10.0f);
    EXPECT_FALSE(atStart.myCollider.CheckCollisionWithLayer(0));
    EXPECT_TRUE(atLevel.myCollider.CheckCollisionWithLayer(0));
}

TEST_F(PlayerMovement, AFreshRunRestartsThePlayTimeAndAnUnwrittenLevelStartKeepsTheSceneStart)
{
    gPlayTime = 12.0f;
    gSelectedLevel = 1;
    MakePlayer(30.0f, HALF_HEIGHT);
    EXPECT_EQ(gPlayTime, 0.0f);
    testing::internal::CaptureStdout();
    Step();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "No start position for level 1: the player stays at the scene start\n");
    EXPECT_EQ(gSelectedLevel, 0);
    EXPECT_EQ(myPlayer->GetCheckpointPosition(), Orv::Vector2f(30.0f, HALF_HEIGHT));
}
