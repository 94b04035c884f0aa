// The player's hazards on a fixed-step clock: the death state by contact angle, each hazard layer (placed spikes
// too), the landing sound and dust, the death line and the fall limit, the respawn trace with its faults (a
// charge or a failed jump running into a death), hardcore restarts, checkpoints and the sounds chosen by height.
#include "PlayerRig.h"

#include "Checkpoint.h"
#include "SceneHandler.h"
#include "Spikes.h"

#include <set>

using namespace PlayerTest;

namespace
{
class PlayerHazards : public PlayerRig
{
protected:
    Player& Stand(float aX = 0.0f)
    {
        AddFloor(0.0f);
        Player& player = MakePlayer(aX, HALF_HEIGHT);
        Step();
        return player;
    }

    static CollisionResult Contact(float aX, float aY)
    {
        CollisionResult result;
        result.direction = {aX, aY};
        result.hit = true;
        return result;
    }

    // Frames until the player is alive again, counting the one that respawns it.
    int FramesToRespawn()
    {
        int frames = 0;
        while (myPlayer->IsDead() && frames < 500)
        {
            Step();
            ++frames;
        }
        return frames;
    }

    // A checkpoint of the game at (aX, aY), its box 133 x 180 about that point.
    std::unique_ptr<Checkpoint> MakeCheckpoint(float aX, float aY)
    {
        myCheckpointProperties = {DefineSprite("Sprite"), Define("HardcoreCheckpoint", false), Define("LevelPosition", 0)};
        auto object = std::make_shared<Orv::SceneObject>();
        object->name = "Checkpoint";
        object->translation = {aX, aY, 0.0f};
        std::unique_ptr<Checkpoint> checkpoint(new Checkpoint());
        testing::internal::CaptureStdout();
        checkpoint->Init(myCheckpointProperties, object);
        testing::internal::GetCapturedStdout();
        checkpoint->ForgetProperties();
        return checkpoint;
    }

    // Spikes placed as a level places them: a "Spikes" object whose sprite gives its box.
    std::unique_ptr<Spikes> PlaceSpikes(float aX, float aY, float aWidth, float aHeight)
    {
        mySpikeProperties = {DefineSprite("SpikeSprite", aWidth, aHeight)};
        auto object = std::make_shared<Orv::SceneObject>();
        object->name = "Spikes";
        object->translation = {aX, aY, 0.0f};
        std::unique_ptr<Spikes> spikes(new Spikes());
        spikes->Init(mySpikeProperties, object);
        spikes->ForgetProperties();
        return spikes;
    }

    std::vector<Orv::ScenePropertyDefinition> myCheckpointProperties;
    std::vector<Orv::ScenePropertyDefinition> mySpikeProperties;

    static void MoveAway(Box& aBox) { aBox.myTransform.SetTranslation({-10000.0f, -10000.0f, 0.0f}); }
};
} // namespace

TEST_F(PlayerHazards, DeathStateFollowsTheContactAngle)
{
    struct Row
    {
        Orv::Vector2f myDirection;
        PlayerState myState;
        const char* myLine;
    };
    const Row rows[] = {
        {{0.0f, -1.0f}, PlayerState::DeadFloor, " Angle in rad: 4.71239 Degrees: 270\n"},
        {{1.0f, 0.0f}, PlayerState::DeadSides, " Angle in rad: 0 Degrees: 0\n"},
        {{0.0f, 1.0f}, PlayerState::DeadRoof, " Angle in rad: 1.5708 Degrees: 90\n"},
        {{-1.0f, 0.0f}, PlayerState::DeadSides, " Angle in rad: 3.14159 Degrees: 180\n"},
        {{1.0f, 1.0f}, PlayerState::DeadRoof, nullptr},
        {{-1.0f, 1.0f}, PlayerState::DeadSides, nullptr},
        // 3.92699 lies just below the floor's 3.927.
        {{-1.0f, -1.0f}, PlayerState::DeadSides, nullptr},
        {{1.0f, -1.0f}, PlayerState::DeadFloor, nullptr},
        {{0.0f, 0.0f}, PlayerState::DeadSides, " Angle in rad: 0 Degrees: 0\n"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.myDirection.x << ", " << row.myDirection.y);
        Player& player = MakePlayer(0.0f, HALF_HEIGHT);
        testing::internal::CaptureStdout();
        player.Die(row.myDirection);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(player.GetState(), row.myState);
        if (row.myLine != nullptr)
        {
            EXPECT_EQ(output, row.myLine);
        }
    }
}

TEST_F(PlayerHazards, EachHazardLayerKillsAndTheDeathClipRespawnsAtTheCheckpoint)
{
    struct Row
    {
        int myLayer;
        float myX;
        float myY;
        PlayerState myState;
        // 3 frames per clip entry at 1/64 s: DeadFloor has 21 entries, DeadSides 13.
        int myRespawnFrames;
        // A placed "Spikes" object instead of a bare box.
        bool myPlacedSpikes = false;
    };
    const Row rows[] = {
        {12, 0.0f, 0.0f, PlayerState::DeadFloor, 63},
        {12, 0.0f, 0.0f, PlayerState::DeadFloor, 63, true},
        {3, 100.0f, HALF_HEIGHT, PlayerState::DeadSides, 39},
        {2, 0.0f, 0.0f, PlayerState::DeadFloor, 63},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "layer " << row.myLayer << (row.myPlacedSpikes ? ", placed spikes" : ""));
        myBoxes.clear();
        gDeathCount = 0;
        Stand();
        mySounds.clear();
        std::unique_ptr<Spikes> spikes;
        Box* hazard = nullptr;
        if (row.myPlacedSpikes)
        {
            spikes = PlaceSpikes(row.myX, row.myY, 100.0f, 40.0f);
        }
        else
        {
            hazard = &AddBox(row.myLayer, row.myX, row.myY, 100.0f, 40.0f);
        }
        testing::internal::CaptureStdout();
        Step();
        testing::internal::GetCapturedStdout();
        if (hazard != nullptr)
        {
            MoveAway(*hazard);
        }
        spikes.reset();
        EXPECT_EQ(State(), row.myState);
        EXPECT_TRUE(myPlayer->IsDead());
        EXPECT_EQ(Clip(), Player::StringifyState(row.myState));
        EXPECT_EQ(myPlayer->GetVelocity(), Orv::Vector2f(0.0f, 0.0f));
        EXPECT_TRUE(myPlayer->IsColliderDisabled());
        EXPECT_EQ(myPlayer->GetCollider().GetLayer(), NO_COLLISION_LAYER);
        EXPECT_EQ(myPlayer->GetColliderBackup().GetLayer(), 0);
        EXPECT_TRUE(myPlayer->GetCameraController().IsShaking());

        EXPECT_EQ(FramesToRespawn(), row.myRespawnFrames);
        EXPECT_EQ(State(), PlayerState::Idle);
        EXPECT_EQ(myPlayer->GetPosition(), Orv::Vector2f(0.0f, HALF_HEIGHT));
        EXPECT_FALSE(myPlayer->IsColliderDisabled());
        EXPECT_EQ(myPlayer->GetCollider().GetLayer(), 0);
        EXPECT_EQ(myPlayer->GetCollider().GetSize(), Orv::Vector2f(133.0f, 180.0f));
        EXPECT_EQ(myPlayer->GetDeathLineIndicator().GetLine(), Orv::Vector2f(0.0f, HALF_HEIGHT - DEATH_DISTANCE));
        EXPECT_EQ(gDeathCount, 1);
        EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_DEATH), 1);
        Steps(10);
        EXPECT_EQ(State(), PlayerState::Idle);
        EXPECT_EQ(Y(), HALF_HEIGHT);
    }
}

TEST_F(PlayerHazards, FlyingEnemiesAreStompedWithTheBootsFromAllButAboveLeft)
{
    Stand();
    WearBoots();
    ASSERT_EQ(State(), PlayerState::Idle);
    ASSERT_EQ(myPlayer->GetCollider().GetLayer(), 1);
    EXPECT_EQ(myPlayer->GetColliderBackup().GetLayer(), 1);

    testing::internal::CaptureStdout();
    myPlayer->OnCollision(2, Contact(0.7f, 0.7f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Collision direction: { X: 0.7 Y: 0.7 }\n");
    EXPECT_FALSE(myPlayer->IsColliderDisabled());
    EXPECT_EQ(myPlayer->GetVelocity(), Orv::Vector2f(0.0f, 2000.0f));
    EXPECT_TRUE(myPlayer->GetCameraController().IsShaking());

    testing::internal::CaptureStdout();
    myPlayer->OnCollision(2, Contact(-0.7f, 0.7f));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.rfind("Collision direction: { X: -0.7 Y: 0.7 }\n", 0), 0u);
    EXPECT_EQ(State(), PlayerState::DeadFloor);
    EXPECT_TRUE(myPlayer->IsColliderDisabled());
    EXPECT_EQ(myPlayer->GetColliderBackup().GetLayer(), 1);
    // A respawn keeps the boots.
    Step();
    EXPECT_EQ(FramesToRespawn(), 63);
    EXPECT_EQ(myPlayer->GetCollider().GetLayer(), 1);
}

TEST_F(PlayerHazards, OtherLayersBounceGrantOrReport)
{
    Player& player = MakePlayer(0.0f, 500.0f, PlayerProperties(false));
    Step();
    ASSERT_EQ(player.GetFloorContact(), 0.0f);

    // The second knight bounces the player once per flight.
    player.OnCollision(14, Contact(0.0f, -1.0f));
    EXPECT_EQ(player.GetVelocity(), Orv::Vector2f(500.0f, 1500.0f));
    EXPECT_EQ(player.GetAirTime(), 0.0f);
    Step();
    player.OnCollision(14, Contact(0.0f, -1.0f));
    EXPECT_NE(player.GetAirTime(), 0.0f);

    EXPECT_FALSE(player.CanJump());
    player.OnCollision(8, Contact(0.0f, 0.0f));
    EXPECT_TRUE(player.CanJump());

    testing::internal::CaptureStdout();
    player.OnCollision(11, Contact(0.0f, 0.0f));
    player.OnCollision(13, Contact(0.0f, 0.0f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (const int layer : {0, 1, 4, 6, 10, 15})
    {
        testing::internal::CaptureStdout();
        player.OnCollision(layer, Contact(0.0f, 0.0f));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR IN COLLISIONLAYER CHECK\n") << layer;
    }
    EXPECT_EQ(player.GetState(), PlayerState::Falling);

    // A box on layer 6 is asked for every frame.
    AddBox(6, X(), Y(), 40.0f, 40.0f);
    testing::internal::CaptureStdout();
    Step();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR IN COLLISIONLAYER CHECK\n"), std::string::npos);
}

TEST_F(PlayerHazards, LandingsAreSafeDownToTheDeathLine)
{
    struct Row
    {
        float myLedgeTop;
        float myLowerTop;
        bool mySafe;
        // The landing sound: 2 for a landing in the water band (18550 to 28850), else 1.
        SoundId myLandSound;
    };
    // Walking off a ledge at standing height 90 sets the take-off there: the line lies 1024 below it.
    const Row rows[] = {{0.0f, -1024.0f, true, SOUND_LAND},
                        {0.0f, -1024.1f, false, SOUND_LAND},
                        {20000.0f, 19000.0f, true, SOUND_LAND_IN_WATER}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "lower floor at " << row.myLowerTop);
        myBoxes.clear();
        AddFloor(row.myLedgeTop, -1900.0f);
        AddFloor(row.myLowerTop, 2000.0f);
        MakePlayer(0.0f, row.myLedgeTop + HALF_HEIGHT);
        Step();
        mySounds.clear();
        Step({Down(KEY_RIGHT)});
        testing::internal::CaptureStdout();
        StepUntil([&] { return myPlayer->GetFloorContact() < 0.0f && X() > 148.0f; }, 500);
        const std::string output = testing::internal::GetCapturedStdout();
        Step({Up(KEY_RIGHT)});
        EXPECT_FLOAT_EQ(Y(), row.myLowerTop + HALF_HEIGHT);
        if (row.mySafe)
        {
            EXPECT_EQ(State(), PlayerState::Idle);
            EXPECT_FALSE(myPlayer->IsDead());
            // The new line hangs below the ray origin of the landing frame, which had sunk into the floor.
            const float line = myPlayer->GetDeathLineIndicator().GetLine().y;
            EXPECT_LE(line, Y() - DEATH_DISTANCE);
            EXPECT_GT(line, Y() - DEATH_DISTANCE - 64.0f);
            const SoundId other = row.myLandSound == SOUND_LAND ? SOUND_LAND_IN_WATER : SOUND_LAND;
            EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, row.myLandSound), 1);
            EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, other), 0);
            // The dust rises from beside the feet: 50 right of the landing point and 100 below its centre.
            EXPECT_EQ(myPlayer->GetLandEmitter().myPosition, Orv::Vector3<float>(X() + 50.0f, Y() - 100.0f, 0.0f));
            EXPECT_TRUE(myPlayer->GetLandEmitter().myPlaying);
        }
        else
        {
            EXPECT_EQ(State(), PlayerState::DeadFloor);
            EXPECT_NE(output.find(" Angle in rad: 4.71239"), std::string::npos);
        }
    }
}

TEST_F(PlayerHazards, FallingPastTheLineTurnsTheBoxInertThenKills)
{
    // Falling from rest at 1/64 s: after k frames y = 90 - k (k + 1) / 4, and the take-off is the first frame's
    // 89.5. 20 past the line (y < -954.5) comes at k = 65, y = -982.5; 500 past it (y < -1434.5) at k = 78,
    // y = -1450.5.
    MakePlayer(0.0f, HALF_HEIGHT);
    testing::internal::CaptureStdout();
    int frames = 0;
    while (!myPlayer->IsColliderDisabled() && frames < 500)
    {
        Step();
        ++frames;
    }
    EXPECT_EQ(myPlayer->GetTakeOffPosition().y, HALF_HEIGHT - 0.5f);
    EXPECT_EQ(frames, 65);
    EXPECT_EQ(Y(), -982.5f);
    EXPECT_FALSE(myPlayer->IsDead());
    EXPECT_EQ(myPlayer->GetCollider().GetSize(), Orv::Vector2f(1.0f, 1.0f));
    while (!myPlayer->IsDead() && frames < 500)
    {
        Step();
        ++frames;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(frames, 78);
    EXPECT_EQ(Y(), -1450.5f);
    EXPECT_EQ(State(), PlayerState::DeadFloor);
}

TEST_F(PlayerHazards, FiveSecondsInTheAirKillWhateverTheHeight)
{
    std::vector<Orv::ScenePropertyDefinition> properties = PlayerProperties();
    Replace(properties, "deathDistance", 1.0e9f);
    MakePlayer(0.0f, HALF_HEIGHT, properties);
    testing::internal::CaptureStdout();
    // 5 s at 1/64 s is 320 frames of air time; the 321st is past the limit.
    Steps(320);
    EXPECT_FALSE(myPlayer->IsDead());
    Step();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(State(), PlayerState::DeadFloor);
    EXPECT_EQ(myPlayer->GetVelocity().y, 0.0f);
    EXPECT_TRUE(myPlayer->IsColliderDisabled());
}

TEST_F(PlayerHazards, ADeathWhileChargingCancelsTheCharge)
{
    Stand();
    Step({Down(KEY_JUMP)});
    ASSERT_TRUE(myPlayer->IsCharging());
    Steps(10);
    Box& spikes = AddBox(12, 0.0f, 0.0f, 100.0f, 40.0f);
    testing::internal::CaptureStdout();
    Step();
    testing::internal::GetCapturedStdout();
    MoveAway(spikes);
    ASSERT_TRUE(myPlayer->IsDead());
    EXPECT_FALSE(myPlayer->IsCharging());
    FramesToRespawn();
    // The button is still down: no jump fires from the old charge, and none starts without a new press.
    mySounds.clear();
    Steps(40);
    EXPECT_EQ(Y(), HALF_HEIGHT);
    EXPECT_EQ(myPlayer->GetVelocity().y, 0.0f);
    EXPECT_FALSE(myPlayer->IsCharging());
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_JUMP), 0);
    EXPECT_EQ(CountSounds(SoundCall::Kind::Play, SOUND_CHARGE), 0);
}

TEST_F(PlayerHazards, AFailedJumpWithoutTheAbilityIgnoresInputAndADeathDuringItStillRespawns)
{
    AddFloor(0.0f);
    MakePlayer(0.0f, HALF_HEIGHT, PlayerProperties(false));
    Step();
    Step({Down(KEY_JUMP)});
    EXPECT_EQ(State(), PlayerState::FailJump);
    EXPECT_EQ(Clip(), "FailJumpStart");
    Step({Up(KEY_JUMP), Down(KEY_RIGHT)});
    // 4 entries, then "FailJumpEnd" for 10: 12 and 30 frames at 1/64 s, input ignored throughout.
    Steps(10);
    EXPECT_EQ(Clip(), "FailJumpStart");
    Steps(1);
    EXPECT_EQ(Clip(), "FailJumpEnd");
    EXPECT_EQ(X(), 0.0f);
    Steps(29);
    EXPECT_EQ(State(), PlayerState::FailJump);
    Step();
    EXPECT_EQ(State(), PlayerState::Idle);
    Step();
    EXPECT_EQ(State(), PlayerState::Walking);
    Step({Up(KEY_RIGHT)});

    // A death in the middle of the failed jump plays its clip at once and respawns.
    Step({Down(KEY_JUMP)});
    Steps(5);
    Box& spikes = AddBox(12, X(), 0.0f, 100.0f, 40.0f);
    testing::internal::CaptureStdout();
    Step();
    testing::internal::GetCapturedStdout();
    MoveAway(spikes);
    EXPECT_EQ(State(), PlayerState::DeadFloor);
    EXPECT_EQ(Clip(), "DeadFloor");
    EXPECT_EQ(FramesToRespawn(), 63);
    EXPECT_EQ(State(), PlayerState::Idle);
    EXPECT_FALSE(myPlayer->IsColliderDisabled());
    Steps(40);
    EXPECT_FALSE(myPlayer->IsDead());
    EXPECT_EQ(Y(), HALF_HEIGHT);
}

TEST_F(PlayerHazards, AfterADeathNoFurtherLayerIsAnswered)
{
    // Spikes and the sword trigger under the player at once: the death stops the layer checks, so no sequence
    // waits for the respawn.
    Stand();
    Box& spikes = AddBox(12, 0.0f, 0.0f, 100.0f, 40.0f);
    Box& sword = AddBox(5, 0.0f, HALF_HEIGHT, 40.0f, 40.0f);
    testing::internal::CaptureStdout();
    Step();
    testing::internal::GetCapturedStdout();
    MoveAway(spikes);
    MoveAway(sword);
    EXPECT_EQ(State(), PlayerState::DeadFloor);
    EXPECT_FALSE(myPlayer->IsCameraFollowFrozen());
    FramesToRespawn();
    Steps(5);
    EXPECT_EQ(State(), PlayerState::Idle);
}

TEST_F(PlayerHazards, HardcoreRestartsTheMainLevelOnlyAfterACheckpoint)
{
    struct Row
    {
        bool myHardcore;
        bool myTouched;
        bool myRestarts;
    };
    const Row rows[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "hardcore " << row.myHardcore << ", touched " << row.myTouched);
        GameServices::mySceneHandler = std::make_unique<SceneHandler>();
        gHardcoreMode = row.myHardcore;
        gDeathCount = 2;
        gSelectedLevel = 0;
        Player& player = MakePlayer(0.0f, HALF_HEIGHT);
        if (row.myTouched)
        {
            testing::internal::CaptureStdout();
            player.SaveCheckpoint();
            testing::internal::GetCapturedStdout();
        }
        player.Respawn();
        EXPECT_EQ(gDeathCount, 3);
        EXPECT_EQ(GameServices::mySceneHandler->IsChangingScene(), row.myRestarts);
        EXPECT_EQ(GameServices::mySceneHandler->GetCurrentSceneName() == "MainGame.kvs", row.myRestarts);
        EXPECT_EQ(gSelectedLevel, row.myRestarts ? 1 : 0);
        // The rest of the respawn still runs on this player.
        EXPECT_EQ(player.GetPosition(), Orv::Vector2f(0.0f, HALF_HEIGHT));
        EXPECT_EQ(player.GetState(), PlayerState::Idle);
        myPlayer.reset();
        GameServices::mySceneHandler.reset();
    }
}

TEST_F(PlayerHazards, CheckpointsSaveBelowBounceAboveAndBlockOnFoot)
{
    // Falling from the start past a checkpoint 390 below it: it is ignored within 250 of the saved point, then a
    // side ray starting inside it saves there, breaks it (so the frame's other rays miss) and bounces the player.
    std::unique_ptr<Checkpoint> below = MakeCheckpoint(0.0f, -300.0f);
    Player& player = MakePlayer(0.0f, HALF_HEIGHT);
    testing::internal::CaptureStdout();
    StepUntil([&] { return player.GetVelocity().y == 2000.0f; }, 200);
    const std::string saved = testing::internal::GetCapturedStdout();
    // Falling from rest, y = 90 - k (k + 1) / 4 after k frames: the first point 250 from the start is k = 32.
    EXPECT_EQ(player.GetCheckpointPosition(), Orv::Vector2f(0.0f, -174.0f));
    EXPECT_EQ(saved, "Checkpoint saved at: { X: 0 Y: -174 }\n");
    EXPECT_TRUE(below->IsBroken());
    EXPECT_EQ(CountSounds(SoundCall::Kind::PlayOneShot, SOUND_CHECKPOINT), 1);
    EXPECT_TRUE(player.IsCheckpointSaved());
    EXPECT_TRUE(player.HasTouchedCheckpoint());
    EXPECT_EQ(player.GetAirTime(), 0.0f);
    // The saved flag falls back once more than a second has passed.
    const float savedAt = Now();
    StepUntil([&] { return !player.IsCheckpointSaved(); }, 200);
    EXPECT_EQ(Now() - savedAt, 1.0f + 1.0f / 64.0f);

    // Rising into a checkpoint above the saved point: not saved, still bounced.
    myBoxes.clear();
    AddFloor(0.0f);
    AddBox(11, 0.0f, 500.0f, 133.0f, 180.0f);
    MakePlayer(0.0f, HALF_HEIGHT);
    Step();
    Step({Down(KEY_JUMP)});
    Steps(15);
    testing::internal::CaptureStdout();
    Step({Up(KEY_JUMP)});
    StepUntil([&] { return myPlayer->GetVelocity().y == 2000.0f; }, 100);
    const std::string notSaved = testing::internal::GetCapturedStdout();
    EXPECT_EQ(notSaved.rfind("Checkpoint NOOOTT saved at: { X: 0 Y: ", 0), 0u);
    EXPECT_EQ(myPlayer->GetCheckpointPosition(), Orv::Vector2f(0.0f, HALF_HEIGHT));
    EXPECT_FALSE(myPlayer->IsCheckpointSaved());

    // On foot a checkpoint blocks like a wall once the player is 250 from the saved point.
    myBoxes.clear();
    AddFloor(0.0f);
    AddBox(11, 400.0f, HALF_HEIGHT, 133.0f, 180.0f);
    MakePlayer(0.0f, HALF_HEIGHT);
    Step();
    Step({Down(KEY_RIGHT)});
    Steps(100);
    EXPECT_EQ(X(), 400.0f - 133.0f);
    EXPECT_EQ(State(), PlayerState::Walking);
}

TEST_F(PlayerHazards, AmbienceBandsByHeight)
{
    const std::vector<SoundId> bands = {32, 22, 34, 23, 33, 30, 24, 35};
    struct Row
    {
        float myY;
        std::set<SoundId> myPlaying;
    };
    // Every bound is strict.
    const Row rows[] = {
        {40000.0f, {32}},     {35250.0f, {}},          {30000.0f, {22, 34}},     {20000.0f, {22, 34, 23}},
        {18550.0f, {22}},     {14950.0f, {}},          {0.0f, {33}},             {-7350.0f, {}},
        {-9000.0f, {24}},     {-9500.0f, {30, 24}},    {-12000.0f, {24, 35}},    {-21950.0f, {24}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "y " << row.myY);
        Player& player = MakePlayer(0.0f, row.myY);
        mySounds.clear();
        player.UpdateAmbience();
        for (const SoundId id : bands)
        {
            const bool playing = row.myPlaying.count(id) > 0;
            EXPECT_EQ(CountSounds(SoundCall::Kind::Play, id), playing ? 1 : 0) << id;
            EXPECT_EQ(CountSounds(SoundCall::Kind::Stop, id), playing ? 0 : 1) << id;
        }
    }

    // Steps: in water sound 4, elsewhere 3; the charge sound while charging.
    for (const float y : {20000.0f, 0.0f})
    {
        myBoxes.clear();
        AddFloor(y - HALF_HEIGHT);
        MakePlayer(0.0f, y);
        Step();
        mySounds.clear();
        Step({Down(KEY_RIGHT)});
        Steps(3);
        EXPECT_GT(CountSounds(SoundCall::Kind::Play, y > 0.0f ? SOUND_WALKING_IN_WATER : SOUND_WALKING), 0) << y;
        EXPECT_EQ(CountSounds(SoundCall::Kind::Play, y > 0.0f ? SOUND_WALKING : SOUND_WALKING_IN_WATER), 0) << y;
        Step({Up(KEY_RIGHT)});
    }
    mySounds.clear();
    Step({Down(KEY_JUMP)});
    EXPECT_EQ(CountSounds(SoundCall::Kind::Play, SOUND_CHARGE), 1);
    Step({Up(KEY_JUMP)});
    mySounds.clear();
    Steps(3);
    EXPECT_EQ(CountSounds(SoundCall::Kind::Play, SOUND_CHARGE), 0);
}

TEST_F(PlayerHazards, AmbienceStaysStoppedWhileTheSceneChanges)
{
    // The credits trigger stops the birds and changes the scene; the player's ambience must not restart them.
    GameServices::mySceneHandler = std::make_unique<SceneHandler>();
    AddFloor(-9000.0f - HALF_HEIGHT);
    MakePlayer(0.0f, -9000.0f);
    Step();
    EXPECT_GT(CountSounds(SoundCall::Kind::Play, SOUND_BIRB), 0);
    GameServices::mySceneHandler->ChangeScene("CreditsScene.kvs");
    mySounds.clear();
    Steps(3);
    EXPECT_EQ(CountSounds(SoundCall::Kind::Play, SOUND_BIRB), 0);
    myPlayer.reset();
    GameServices::mySceneHandler.reset();
}
