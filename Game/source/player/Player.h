// The player: the one character the user steers. Walks, charges and releases jumps, bounces off walls and
// ceilings, lands on the level found by rays, dies on hazards, below its death line or after too long a fall,
// respawns at the saved checkpoint, and plays the three scripted story sequences (sword, boots, knight) with their
// unlock screens. Player.cpp holds its data, start and drawing; PlayerMovement.cpp the frame and the physics;
// PlayerHazards.cpp collisions, death, respawn, checkpoints and sounds; PlayerScripted.cpp the sequences.
#pragma once

#include "Animator.h"
#include "BehaviourBase.h"
#include "CameraController.h"
#include "Canvas.h"
#include "Collisions.h"
#include "DeathLineIndicator.h"

#include "vesk/Math/Vector.h"
#include "vesk/drawers/SpriteData.h"
#include "vesk/particles/ParticleEmitter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orv
{
struct UIText;
}

// Each movement state but the scripted ones is also the name of the clip it shows.
enum class PlayerState : int32_t
{
    Idle = 0,
    LongIdle = 1,
    Walking = 2,
    Jumping = 3,
    Falling = 4,
    DeadFloor = 5,
    DeadSides = 6,
    DeadRoof = 7,
    SquattingStart = 8,
    ScriptedEventsSword = 13,
    ScriptedEventsBoots = 14,
    ScriptedEventsKnight = 15,
    FailJump = 16,
};

// The sub-states of the sword sequence; each name is the clip played in it.
enum class ScriptedStateSword : int32_t
{
    Surprise = 0,
    LookUp = 1,
    LookDown = 2,
    FindSword = 3,
    SliceDress = 4,
    Turn = 5,
    WalkW1 = 6,
    IdleW1 = 7,
    WalkW2 = 8,
    ChargeJumpW2 = 9,
    JumpW2 = 10,
    IdleW2 = 11,
};

enum class ScriptedStateBoots : int32_t
{
    PickUpBoots = 0,
    PutOnBoots = 1,
};

enum class ScriptedStateKnight : int32_t
{
    WalkW3 = 0,
    IdleW3 = 1,
    LongIdleW1 = 2,
};

class Player : public BehaviourBase
{
public:
    // The main box: as wide and as tall as her drawn figure (30 x 90 pixels of a 128-pixel cell shown 256 units
    // wide), so she stops where her body meets a wall and leaves a ledge when her hem does.
    static constexpr float BOX_WIDTH = 60.0f;
    static constexpr float BOX_HEIGHT = 180.0f;

    // Created value-initialised by the scene handler: fields without an initialiser start at zero.
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;
    ~Player() override = default;

    // The player's own position (the base's published position lags behind it by the collision phase).
    Orv::Vector2<float> GetPosition() const { return myPlayerPosition; }
    // Draws and animates sheet aIndex from now on; the main box follows it.
    void SetSpriteSheet(const int& aIndex);

    // The clip name of a movement state, "Unknown state" for the others.
    static std::string StringifyState(PlayerState aState);
    static std::string StringifyScriptedStateSword(ScriptedStateSword aState);
    static std::string StringifyScriptedStateBoots(ScriptedStateBoots aState);
    static std::string StringifyScriptedStateKnight(ScriptedStateKnight aState);

    // Movement (PlayerMovement.cpp).
    void UpdateGravity();
    void ReadInput();
    void UpdateJump();
    void ResolveLevelCollisions();
    void CheckCollisionWithLayer(int aLayer);
    void UpdateCameraTarget();

    // Hazards, death, respawn, checkpoints and sounds (PlayerHazards.cpp).
    void OnCollision(int aLayer, CollisionResult aResult);
    void Die(Orv::Vector2<float> aDirection);
    void DisableCollider();
    void UpdateState();
    void Respawn();
    void SaveCheckpoint();
    void CheckCheckpoints();
    void UpdateAmbience();

    // Scripted sequences (PlayerScripted.cpp).
    void StartScriptedEvent();
    void UpdateScriptedEvent();
    void ApplyLandingCorrection(const float& aTargetY);
    void MoveTowardsTarget(const float& aTargetX);
    void DismissUnlockScreen();
    void FinishBootsEvent();

    // Reads for the game's tests and debug views.
    PlayerState GetState() const { return myState; }
    ScriptedStateSword GetSwordState() const { return mySwordState; }
    ScriptedStateBoots GetBootsState() const { return myBootsState; }
    ScriptedStateKnight GetKnightState() const { return myKnightState; }
    const Orv::Vector2<float>& GetVelocity() const { return myVelocity; }
    float GetFallSpeed() const { return myFallSpeed; }
    float GetAirTime() const { return myAirTime; }
    float GetFloorContact() const { return myFloorContact; }
    float GetWallContact() const { return myWallContact; }
    float GetDirection() const { return myDirection; }
    bool CanJump() const { return myCanJump; }
    bool IsCharging() const { return myIsCharging; }
    bool IsClipLocked() const { return myClipLocked; }
    bool IsColliderDisabled() const { return myColliderDisabled; }
    bool IsUnlockScreenShown() const { return myUnlockScreenShown; }
    bool IsCameraFollowFrozen() const { return myCameraFollowFrozen; }
    bool HasTouchedCheckpoint() const { return myTouchedCheckpoint == 1; }
    float GetLongIdleTime() const { return myLongIdleTime; }
    const Orv::Vector2<float>& GetCheckpointPosition() const { return myCheckpointPosition; }
    const Orv::Vector2<float>& GetTakeOffPosition() const { return myTakeOffPosition; }
    const BoxCollider2D& GetCollider() const { return myCollider; }
    const BoxCollider2D& GetColliderBackup() const { return myColliderBackup; }
    const SphereCollider2D& GetSphereCollider() const { return mySphereCollider; }
    const Animator& GetAnimator() const { return myAnimator; }
    CameraController& GetCameraController() { return myCameraController; }
    const DeathLineIndicator& GetDeathLineIndicator() const { return myDeathLineIndicator; }
    const Orv::ParticleEmitter& GetLandEmitter() const { return myLandEmitter; }
    const std::vector<Orv::Sprite3DInstanceData>& GetSpriteSheets() const { return mySpriteSheets; }
    // The index of the drawn sheet in GetSpriteSheets.
    int GetCurrentSheetIndex() const;
    const Canvas& GetMiniSkirtUnlockedCanvas() const { return myMiniSkirtUnlockedCanvas; }
    const Canvas& GetSpikeBootsUnlockedCanvas() const { return mySpikeBootsUnlockedCanvas; }
    // The skip prompt's tint alpha; 0 without the prompt's text element.
    float GetSkipPromptAlpha() const;

private:
    // Sheet aIndex becomes the drawn one; the main box and its backup follow it. With aRetarget the animator
    // writes into it as well.
    void MakeSheetCurrent(int aIndex, bool aRetarget);
    // The animator's clip list with this player's end callbacks.
    std::vector<AnimatorClip> BuildClips();
    // Ends a charge without a jump: wherever the jump button is forced off outside a release.
    void CancelCharge();
    void SetSkipPromptAlpha(float aAlpha);
    // The state's clip, unless a one-shot clip owns the animator; the sheet faces the held direction.
    void PlayStateClip();
    void StartDeathEffect();
    // Clip ends (PlayerMovement.cpp, PlayerHazards.cpp, PlayerScripted.cpp).
    void OnWallBounceEnd();
    void OnFailJumpEnd();
    void OnLandEnd();
    void OnSwordClipEnd(ScriptedStateSword aFinished);
    void OnPickUpBootsEnd();
    void OnLongIdleW1End();
    // The sword sequence's frame: the walks, the jump with its slow motion, and the skip.
    void UpdateSwordEvent(bool aSkipped);
    void UpdateKnightEvent();
    // True when a skip of the sword sequence was asked for this frame.
    bool UpdateSkipPrompt();
    void SkipSwordEvent();
    // The sword sequence's time scale; the engine's when it exists.
    void SetTimeScale(float aScale);
    bool IsDeadState() const;
    bool IsScriptedState() const;
    bool IsOnFloor() const { return myFloorContact < 0.0f; }
    // A floor hit of the level rays; returns whether the feet were moved up onto it.
    bool ApplyFloorHit(float aHitY, float aOriginY, float aHeight);

    bool myCameraFollowFrozen = false;
    float myWalkTimer = 0.0f;
    bool mySlowMotionDone = false;
    float myWallContact = 0.0f;
    float myFloorContact = 0.0f;
    Orv::Vector2<float> myRayOrigin{0.0f, 0.0f};
    Orv::Vector2<float> myPlayerPosition{0.0f, 0.0f};
    // Placeholders off the static layer until Init: a collider's list is fixed at construction.
    BoxCollider2D myCollider{NO_COLLISION_LAYER, {0.0f, 0.0f}, nullptr, nullptr};
    SphereCollider2D mySphereCollider{NO_COLLISION_LAYER, 0.0f, nullptr, nullptr};
    BoxCollider2D myColliderBackup{NO_COLLISION_LAYER, {0.0f, 0.0f}, nullptr, nullptr};
    float myMoveSpeed = 0.0f;
    float myDirection = 0.0f;
    float myJumpHeld = 0.0f;
    float myMaxJumpHoldTime = 0.0f;
    float myJumpChargeStart = 0.0f;
    Orv::Vector2<float> myMinMaxJumpAngle{0.0f, 0.0f};
    Orv::Vector2<float> myMinMaxJumpForce{0.0f, 0.0f};
    float myJumpDiagonalForceMultiplier = 0.0f;
    float myBounceFrictionVelocityMultiplier = 0.0f;
    float myCeilingBounceMultiplier = 0.0f;
    Canvas mySkipPromptCanvas;
    Orv::UIText* mySkipPromptText = nullptr;
    float mySkipPromptFadeRate = 5.0f;
    float mySkipWindowStart = 0.0f;
    float mySkipWindow = 0.5f;
    int32_t mySkipPressCount = 0;
    Orv::Vector2<float> myVelocity{0.0f, 0.0f};
    float myMaxGravityForce = 0.0f;
    float myGravityForce = 0.0f;
    float myFallSpeed = 0.0f;
    Animator myAnimator;
    CameraController myCameraController;
    bool myClipLocked = false;
    bool myFailJumpLocked = false;
    float myBaseSpriteWidth = 0.0f;
    PlayerState myState = PlayerState::Idle;
    int32_t myTouchedCheckpoint = 0;
    float myLongIdleTime = 5.0f;
    float myIdleStartTime = 0.0f;
    bool myCanJump = false;
    float myMaxAirTime = 5.0f;
    float myAirTime = 0.0f;
    bool myIsCharging = false;
    bool myDeathEffectArmed = true;
    Orv::Vector2<float> myStartPosition{0.0f, 0.0f};
    Orv::Vector2<float> myCheckpointPosition{0.0f, 0.0f};
    bool myFailJumpActive = false;
    float myFailJumpStartTime = 0.0f;
    float myDeathDistance = 0.0f;
    Orv::Vector2<float> myTakeOffPosition{0.0f, 0.0f};
    Orv::Vector3<float> myRayDown{0.0f, -1.0f, 0.0f};
    Orv::Vector3<float> myRayRight{1.0f, 0.0f, 0.0f};
    Orv::Vector3<float> myRayLeft{-1.0f, 0.0f, 0.0f};
    Orv::Vector3<float> myRayUp{0.0f, 1.0f, 0.0f};
    Orv::Vector3<float> myFootRayOffset{0.0f, 0.0f, 0.0f};
    Orv::Vector3<float> mySideRayOffset{0.0f, 0.0f, 0.0f};
    DeathLineIndicator myDeathLineIndicator;
    std::vector<Orv::Sprite3DInstanceData> mySpriteSheets;
    std::vector<Orv::SpriteSharedData> mySpriteSheetShared;
    Orv::Sprite3DInstanceData* myCurrentSprite = nullptr;
    Orv::SpriteSharedData* myCurrentSpriteShared = nullptr;
    ScriptedStateSword mySwordState = ScriptedStateSword::IdleW1;
    Orv::ParticleEmitter myLandEmitter;
    float myCheckpointSavedTime = 0.0f;
    float myCheckpointSavedDuration = 1.0f;
    bool myColliderDisabled = false;
    ScriptedStateBoots myBootsState = ScriptedStateBoots::PickUpBoots;
    ScriptedStateKnight myKnightState = ScriptedStateKnight::WalkW3;
    Canvas myMiniSkirtUnlockedCanvas;
    Canvas mySpikeBootsUnlockedCanvas;
    float myKnightIdleStart = 0.0f;
    float myKnightIdleDelay = 5.0f;
    bool myKnightLongIdleDone = false;
    bool myTriggerHit = false;
    bool mySwordTriggered = false;
    bool myBootsTriggered = false;
    bool myKnightTriggered = false;
    float myUnlockDismissDelay = 1.0f;
    float myUnlockShownTime = 0.0f;
    bool myKnight2BounceDone = false;
    Orv::Vector2<float> myFallDeathDirection{0.0f, -1.0f};
    bool myLandingCorrectionPending = false;
    bool myUnlockScreenShown = false;
    // The press of this frame went to dismissing an unlock screen, so nothing later in the frame takes it again.
    bool myUnlockDismissedThisFrame = false;
    float myBootsLandingY = -9609.0f;
    float myKnightLandingY = -23310.0f;
    Orv::Vector2<float> myWalkStart{0.0f, 0.0f};
    float myWalkTargetSword1 = -760.0f;
    float myWalkTargetSword2 = 400.0f;
    float myWalkTargetKnight = 300.0f;
    bool myKnightLongIdleStarted = false;
    // Set by a take-off (a released jump, the sword sequence's jump) until the player moves down again: a floor
    // then counts only where it lifted the feet, so a take-off slower than the floor band per frame still leaves.
    bool myTakeOffGuard = false;
};
