// The player's scripted sequences on a fixed-step clock at 1/64 s, where a clip entry lasts 3 frames: the sword
// sequence's sub-states and walks frame by frame, its slowed jump and unlock screen, the skip rule at each stage,
// the boots sequence with its landing correction and screen, and the knight's landing correction, walk and long
// idle under a camera that stays put.
#include "PlayerRig.h"

#include "NpcBehaviour.h"

#include <utility>

using namespace PlayerTest;

namespace
{
class PlayerScripted : public PlayerRig
{
protected:
    // A player without the jump ability standing on a floor at x = 0, who touches the sword trigger there.
    void TouchSword()
    {
        AddFloor(0.0f);
        MakePlayer(0.0f, HALF_HEIGHT, PlayerProperties(false));
        Step();
        Box& trigger = AddBox(5, 0.0f, HALF_HEIGHT, 40.0f, 40.0f);
        Step();
        // The trigger is spent once touched.
        trigger.myTransform.SetTranslation({-10000.0f, -10000.0f, 0.0f});
    }

    float TimeScale() const { return Orv::Engine::GetInstance()->GetTimeScale(); }
    float Unscaled() const { return GameServices::ourTestClock.myUnscaledTotalTime; }

    // aCount presses of a key that is not a movement key, one every second frame.
    void Press(int aCount)
    {
        for (int i = 0; i < aCount; ++i)
        {
            Step({Down(KEY_OTHER)});
            Step({Up(KEY_OTHER)});
        }
    }
};
} // namespace

TEST_F(PlayerScripted, SwordSequencePlaysItsSubStatesThenTheSlowedJumpAndTheUnlockScreen)
{
    TouchSword();
    ASSERT_EQ(State(), PlayerState::ScriptedEventsSword);
    EXPECT_TRUE(myPlayer->IsCameraFollowFrozen());
    EXPECT_EQ(CountSounds(SoundCall::Kind::Play, SOUND_CORPSE), 1);

    // Each sub-state lasts 3 frames per clip entry; the three whose clip starts from a callback without a play
    // start one frame late (WalkW1, ChargeJumpW2, and JumpW2 itself).
    struct Run
    {
        ScriptedStateSword myState;
        int myFrames;
        int mySheet;
    };
    const Run expected[] = {
        {ScriptedStateSword::IdleW1, 72, 0},      {ScriptedStateSword::Surprise, 69, 1},
        {ScriptedStateSword::LookUp, 90, 1},      {ScriptedStateSword::LookDown, 63, 1},
        {ScriptedStateSword::WalkW1, 55, 0},      {ScriptedStateSword::FindSword, 84, 1},
        {ScriptedStateSword::SliceDress, 132, 1}, {ScriptedStateSword::WalkW2, 54, 2},
        {ScriptedStateSword::ChargeJumpW2, 31, 2},
    };
    std::vector<Run> runs{{myPlayer->GetSwordState(), 1, myPlayer->GetCurrentSheetIndex()}};
    float xAfterWalkW1 = 0.0f;
    while (myPlayer->GetSwordState() != ScriptedStateSword::JumpW2 && runs.size() < 20)
    {
        Step();
        if (myPlayer->GetSwordState() == runs.back().myState)
        {
            ++runs.back().myFrames;
            continue;
        }
        if (runs.back().myState == ScriptedStateSword::WalkW1)
        {
            xAfterWalkW1 = X();
        }
        runs.push_back({myPlayer->GetSwordState(), 1, myPlayer->GetCurrentSheetIndex()});
    }
    ASSERT_EQ(runs.size(), std::size(expected) + 1);
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(runs[i].myState, expected[i].myState) << i;
        EXPECT_EQ(runs[i].myFrames, expected[i].myFrames) << i;
        EXPECT_EQ(runs[i].mySheet, expected[i].mySheet) << i;
    }
    // The 54-frame "WalkW1" clip cuts the walk towards -760 after 55 steps of 4; "WalkW2" then walks 54 back.
    EXPECT_EQ(xAfterWalkW1, -220.0f);
    EXPECT_NEAR(X(), -4.0f, 1e-4f);
    EXPECT_EQ(Y(), HALF_HEIGHT);
    EXPECT_EQ(myPlayer->GetVelocity().y, MAX_FORCE);
    EXPECT_EQ(TimeScale(), 1.0f);

    // The jump slows down: each frame's scale is (vy + fall speed) / vy, until it drops below 0.1 and the world
    // stops for the mini-skirt screen.
    int frames = 0;
    while (!myPlayer->IsUnlockScreenShown() && frames < 1000)
    {
        Step();
        ++frames;
        if (!myPlayer->IsUnlockScreenShown())
        {
            EXPECT_FLOAT_EQ(TimeScale(), (MAX_FORCE + myPlayer->GetFallSpeed()) / MAX_FORCE) << frames;
            EXPECT_GE(TimeScale(), 0.1f);
        }
    }
    ASSERT_TRUE(myPlayer->IsUnlockScreenShown());
    EXPECT_GT(frames, 100);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_FALSE(myPlayer->GetMiniSkirtUnlockedCanvas().IsHidden());
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_UPGRADE), 1);
    const float shown = Unscaled();
    const float apex = Y();
    EXPECT_GT(apex, HALF_HEIGHT + 900.0f);

    // Frozen under the screen; a press within its first second is ignored, a later one dismisses it.
    Steps(56);
    EXPECT_EQ(Y(), apex);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_LT(Unscaled() - shown, 1.0f);
    Press(1);
    EXPECT_TRUE(myPlayer->IsUnlockScreenShown());
    Steps(10);
    EXPECT_GT(Unscaled() - shown, 1.0f);
    Step({Down(KEY_OTHER)});
    EXPECT_FALSE(myPlayer->IsUnlockScreenShown());
    EXPECT_TRUE(myPlayer->GetMiniSkirtUnlockedCanvas().IsHidden());
    EXPECT_EQ(TimeScale(), 1.0f);
    Step({Up(KEY_OTHER)});

    // The fall lands on the floor, IdleW2 plays its 3 entries, and the player has control and the jump.
    StepUntil([&] { return myPlayer->GetSwordState() == ScriptedStateSword::IdleW2; }, 500);
    EXPECT_EQ(Y(), HALF_HEIGHT);
    EXPECT_EQ(TimeScale(), 1.0f);
    Steps(9);
    EXPECT_EQ(State(), PlayerState::Idle);
    EXPECT_TRUE(myPlayer->CanJump());
    EXPECT_FALSE(myPlayer->IsCameraFollowFrozen());
    EXPECT_EQ(myPlayer->GetCurrentSheetIndex(), 2);
    // Turned right by the first sheet's width.
    EXPECT_EQ(myPlayer->GetSpriteSheets()[2].mySize.x, -256.0f);
    Step({Down(KEY_JUMP)});
    EXPECT_EQ(State(), PlayerState::SquattingStart);
}

TEST_F(PlayerScripted, SevenPressesWithinTheWindowSkipAndTheCountCarriesOver)
{
    struct Row
    {
        int myFirstWindowPresses;
        bool myPressAfterWindow;
        bool mySkipped;
    };
    // The press that opens a window shows the prompt; the one that finds five counted skips.
    const Row rows[] = {{7, false, true}, {6, false, false}, {6, true, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.myFirstWindowPresses << " presses, then " << row.myPressAfterWindow);
        myBoxes.clear();
        TouchSword();
        mySounds.clear();
        Press(1);
        EXPECT_EQ(myPlayer->GetSkipPromptAlpha(), 1.0f);
        Press(row.myFirstWindowPresses - 1);
        if (row.myPressAfterWindow)
        {
            // The window closes 0.5 s (32 frames) after it opened; the prompt then fades by 5 per second.
            Steps(21);
            const float alpha = myPlayer->GetSkipPromptAlpha();
            Step();
            EXPECT_FLOAT_EQ(myPlayer->GetSkipPromptAlpha(), alpha * (1.0f - 5.0f / 64.0f));
            Press(1);
            EXPECT_EQ(State(), PlayerState::ScriptedEventsSword);
            EXPECT_EQ(myPlayer->GetSkipPromptAlpha(), 1.0f);
            Press(1);
        }
        EXPECT_EQ(State() == PlayerState::ScriptedEventsSword, !row.mySkipped);
        if (row.mySkipped)
        {
            EXPECT_EQ(myPlayer->GetSkipPromptAlpha(), 0.0f);
            EXPECT_EQ(CountSounds(SoundCall::Kind::Stop, SOUND_CORPSE), 1);
        }
    }
}

TEST_F(PlayerScripted, ASkipAtEachStageRestoresTheTimeScaleAndHandsBackControlOnTheNextPress)
{
    const ScriptedStateSword stages[] = {ScriptedStateSword::IdleW1,     ScriptedStateSword::LookUp,
                                         ScriptedStateSword::WalkW1,     ScriptedStateSword::SliceDress,
                                         ScriptedStateSword::WalkW2,     ScriptedStateSword::ChargeJumpW2,
                                         ScriptedStateSword::JumpW2};
    for (const ScriptedStateSword stage : stages)
    {
        SCOPED_TRACE(Player::StringifyScriptedStateSword(stage));
        myBoxes.clear();
        TouchSword();
        ASSERT_TRUE(StepUntil([&] { return myPlayer->GetSwordState() == stage; }, 2000));
        const bool inTheJump = stage == ScriptedStateSword::JumpW2;
        if (inTheJump)
        {
            // Well into the slow motion, short of the screen.
            StepUntil([&] { return TimeScale() < 0.5f; }, 500);
        }
        Press(7);
        EXPECT_EQ(TimeScale(), 1.0f);
        EXPECT_EQ(State(), inTheJump ? PlayerState::Falling : PlayerState::Idle);
        EXPECT_TRUE(myPlayer->CanJump());
        EXPECT_EQ(myPlayer->GetCurrentSheetIndex(), 2);
        EXPECT_FALSE(myPlayer->IsCameraFollowFrozen());
        EXPECT_TRUE(myPlayer->GetMiniSkirtUnlockedCanvas().IsHidden());
        // Standing still (or hanging in the air) until the next press, which dismisses at once.
        const Orv::Vector2f held = myPlayer->GetPosition();
        Steps(20);
        EXPECT_EQ(myPlayer->GetPosition(), held);
        EXPECT_TRUE(myPlayer->IsUnlockScreenShown());
        Press(1);
        EXPECT_FALSE(myPlayer->IsUnlockScreenShown());
        StepUntil([&] { return myPlayer->GetFloorContact() < 0.0f; }, 500);
        Steps(30);
        EXPECT_EQ(Y(), HALF_HEIGHT);
        EXPECT_EQ(TimeScale(), 1.0f);
        EXPECT_EQ(State(), PlayerState::Idle);
        Step({Down(KEY_RIGHT)});
        Steps(2);
        EXPECT_EQ(State(), PlayerState::Walking);
        Step({Up(KEY_RIGHT)});
    }
}

TEST_F(PlayerScripted, BootsTouchedInTheAirLandOnTheirHeightThenPlayToTheUnlockScreen)
{
    // The floor under the boots has its top at -9699, so -9609 is standing height; the player touches the boots
    // falling 100 above that. The floor is thin, so the rays of the frame that touched still see it.
    AddBox(4, 0.0f, -9709.0f, 4000.0f, 20.0f);
    Box& boots = AddBox(9, 0.0f, -9509.0f, 50.0f, 50.0f);
    MakePlayer(0.0f, -9509.0f);
    Step();
    boots.myTransform.SetTranslation({-10000.0f, -10000.0f, 0.0f});
    EXPECT_EQ(Y(), -9509.5f);
    Step();
    EXPECT_EQ(Y(), -9609.0f);
    EXPECT_EQ(myPlayer->GetFloorContact(), -1.0f);
    EXPECT_EQ(State(), PlayerState::ScriptedEventsBoots);
    EXPECT_EQ(myPlayer->GetCollider().GetLayer(), 1);
    EXPECT_EQ(myPlayer->GetColliderBackup().GetLayer(), 1);
    EXPECT_EQ(myPlayer->GetCurrentSheetIndex(), 4);
    EXPECT_EQ(Clip(), "PickUpBoots");

    // "PickUpBoots" 28 entries, "PutOnBoots" 35: 84 and 105 frames.
    int frames = 0;
    while (State() == PlayerState::ScriptedEventsBoots && frames < 1000)
    {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 84 + 105);
    EXPECT_EQ(State(), PlayerState::Idle);
    EXPECT_EQ(myPlayer->GetCurrentSheetIndex(), 3);
    EXPECT_EQ(myPlayer->GetSpriteSheets()[3].mySize.x, -254.0f);
    EXPECT_TRUE(myPlayer->IsUnlockScreenShown());
    EXPECT_FALSE(myPlayer->GetSpikeBootsUnlockedCanvas().IsHidden());
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_UPGRADE), 1);
    // The boots screen does not stop time.
    EXPECT_EQ(Orv::Engine::GetInstance()->GetTimeScale(), 1.0f);

    Press(1);
    EXPECT_TRUE(myPlayer->IsUnlockScreenShown());
    Steps(64);
    Press(1);
    EXPECT_FALSE(myPlayer->IsUnlockScreenShown());
    EXPECT_TRUE(myPlayer->GetSpikeBootsUnlockedCanvas().IsHidden());

    // No box stays behind where the first sheet was last drawn (the touch frame's -9509.5): the player's boxes
    // all follow it as it walks away.
    Step({Down(KEY_RIGHT)});
    Steps(60);
    EXPECT_EQ(X(), 240.0f);
    Box& atBoots = AddBox(NO_COLLISION_LAYER, 0.0f, -9509.5f, 10.0f, 10.0f);
    Box& atPlayer = AddBox(NO_COLLISION_LAYER, X(), Y(), 10.0f, 10.0f);
    EXPECT_FALSE(atBoots.myCollider.CheckCollisionWithLayer(1));
    EXPECT_TRUE(atPlayer.myCollider.CheckCollisionWithLayer(1));
}

TEST_F(PlayerScripted, TheKnightTriggerTouchedInTheAirLandsOnItsHeightAndTheCameraStays)
{
    // As with the boots: a thin floor with its top at -23400 makes -23310 standing height, and the player touches
    // the trigger falling 100 above that.
    AddBox(4, 0.0f, -23410.0f, 4000.0f, 20.0f);
    Box& trigger = AddBox(7, 0.0f, -23210.0f, 50.0f, 50.0f);
    MakePlayer(0.0f, -23210.0f);
    const float targetBefore = myPlayer->GetCameraController().GetTargetY();
    testing::internal::CaptureStdout();
    Step();
    trigger.myTransform.SetTranslation({-10000.0f, -10000.0f, 0.0f});
    EXPECT_EQ(Y(), -23210.5f);
    Step();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Player is set as scriptedEventsKnight\n");
    EXPECT_EQ(Y(), -23310.0f);
    EXPECT_EQ(myPlayer->GetFloorContact(), -1.0f);
    EXPECT_EQ(State(), PlayerState::ScriptedEventsKnight);
    EXPECT_EQ(myPlayer->GetKnightState(), ScriptedStateKnight::WalkW3);

    // A jump of 100 units: the camera does not follow it, during the walk or after it.
    EXPECT_TRUE(myPlayer->IsCameraFollowFrozen());
    Steps(100);
    EXPECT_EQ(myPlayer->GetKnightState(), ScriptedStateKnight::IdleW3);
    EXPECT_EQ(Y(), -23310.0f);
    EXPECT_EQ(myPlayer->GetCameraController().GetTargetY(), targetBefore);
    EXPECT_EQ(myPlayer->GetCameraController().GetFollowY(), targetBefore);
}

TEST_F(PlayerScripted, KnightSequenceWalksToItsSpotAndIdlesUntilTheLongIdle)
{
    AddFloor(0.0f);
    MakePlayer(0.0f, HALF_HEIGHT);
    Step();
    Box& trigger = AddBox(7, 0.0f, HALF_HEIGHT, 40.0f, 40.0f);
    testing::internal::CaptureStdout();
    Step();
    trigger.myTransform.SetTranslation({-10000.0f, -10000.0f, 0.0f});
    const float started = Now();
    // 300 at 256 per second: 75 frames, ending exactly on the spot.
    Steps(74);
    EXPECT_EQ(myPlayer->GetKnightState(), ScriptedStateKnight::WalkW3);
    EXPECT_LT(X(), 300.0f);
    Step();
    EXPECT_EQ(X(), 300.0f);
    EXPECT_EQ(myPlayer->GetKnightState(), ScriptedStateKnight::IdleW3);
    EXPECT_EQ(myPlayer->GetSpriteSheets()[0].mySize.x, -256.0f);
    EXPECT_EQ(myPlayer->GetLongIdleTime(), 22.5f);

    // "IdleW3" until 22.5 s after the trigger, then "LongIdle" with its sound once; input is not read before.
    Step({Down(KEY_RIGHT)});
    StepUntil([&] { return Clip() != "IdleW3"; }, 2000);
    EXPECT_EQ(Clip(), "LongIdle");
    EXPECT_EQ(Now() - started, 22.5f + 1.0f / 64.0f);
    EXPECT_EQ(X(), 300.0f);
    EXPECT_EQ(State(), PlayerState::ScriptedEventsKnight);
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_VINE_BOOM), 1);
    // The held direction, read from the next frame on, ends the sequence: the player walks at once.
    Step();
    EXPECT_EQ(State(), PlayerState::Walking);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Player is set as scriptedEventsKnight\n");
    Steps(3);
    EXPECT_EQ(X(), 312.0f);
    // The camera stays where the sequence left it.
    EXPECT_TRUE(myPlayer->IsCameraFollowFrozen());
}

TEST_F(PlayerScripted, TheKnightWhoseBootsAreTakenFallsSilentThenHasHisSay)
{
    myFolder.Write("NPCS.json", R"({"Npcs":[{"NpcID":"NpcKnight","dialoguePauseTime":0.25,"dialogues":["Hm."],
        "idleAnimation":{"animationIndexes":[0],"loop":true},"randomizeDialogueOrder":false,
        "talkAnimation":{"animationIndexes":[1],"loop":true},"textCharTime":0.05}]})");
    std::vector<Orv::ScenePropertyDefinition> properties = {
        Define("id", Orv::StringRegistry::RegisterOrGetString("NpcKnight")), Define("interactionRadius", 10.0f)};
    auto object = std::make_shared<Orv::SceneObject>();
    object->name = "NpcKnight";
    object->translation = {5000.0f, HALF_HEIGHT, 0.0f};
    std::unique_ptr<NpcBehaviour> knight(new NpcBehaviour());
    testing::internal::CaptureStdout();
    knight->Init(properties, object);
    testing::internal::GetCapturedStdout();
    knight->ForgetProperties();

    AddFloor(0.0f);
    MakePlayer(0.0f, HALF_HEIGHT);
    Step();
    myPlayer->OnCollision(13, CollisionResult{});
    EXPECT_EQ(gForcedDialogueLines, std::vector<std::string>{"Yell"});
    EXPECT_EQ(gForcedNpcIndex, knight->GetIndex());

    EXPECT_FALSE(knight->IsStopped());
    WearBoots();
    EXPECT_TRUE(knight->IsStopped());
    EXPECT_FALSE(myPlayer->IsUnlockScreenShown());
    const std::vector<std::string> lines = {"Ey! Art thou stealing my spikey stomping boots ? ", "Fair enough...",
                                            "Stomp on thine enemies and think of me, won't you?"};
    EXPECT_EQ(gForcedDialogueLines, lines);
    EXPECT_EQ(gForcedNpcIndex, knight->GetIndex());
    myPlayer.reset();
}
