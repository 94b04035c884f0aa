// The player's answers to what hurts, stops or saves it: collisions by layer, death by contact angle, by the
// death line or by too long a fall, the movement state machine, respawn, checkpoints, and the sounds chosen by
// height; see Player.h.
#include "Player.h"

#include "AudioManager.h"
#include "Checkpoint.h"
#include "GameServices.h"
#include "NpcBehaviour.h"
#include "SceneHandler.h"

#include <cmath>
#include <iostream>

namespace
{
constexpr double PI = 3.14159265358979323846;

struct AmbienceBand
{
    SoundId myId;
    bool (*myContains)(float aY);
};

// Every bound is strict.
constexpr AmbienceBand AMBIENCE_BANDS[] = {
    {SOUND_LEVEL_1_MUSIC, [](float aY) { return aY > 35250.0f; }},
    {SOUND_WIND, [](float aY) { return 14950.0f < aY && aY < 33350.0f; }},
    {SOUND_LEVEL_3_MUSIC, [](float aY) { return 18550.0f < aY && aY < 32850.0f; }},
    {SOUND_RAIN, [](float aY) { return 18550.0f < aY && aY < 28850.0f; }},
    {SOUND_LEVEL_2_MUSIC, [](float aY) { return -7350.0f < aY && aY < 14950.0f; }},
    {SOUND_BOOTS_KNIGHT, [](float aY) { return -9750.0f < aY && aY < -9050.0f; }},
    {SOUND_BIRB, [](float aY) { return aY < -8450.0f; }},
    {SOUND_LEVEL_4_MUSIC, [](float aY) { return -21950.0f < aY && aY < -11350.0f; }},
};

bool IsInWater(float aY)
{
    return 18550.0f < aY && aY < 28850.0f;
}

// Keeps a looped sound going while aOn holds and stops it at once otherwise.
void HoldSound(SoundId aId, bool aOn)
{
    AudioManager* audio = AudioManager::GetInstance();
    if (aOn)
    {
        if (!audio->IsPlaying(aId))
        {
            audio->Play(aId, false);
        }
    }
    else if (audio->IsPlaying(aId))
    {
        audio->Stop(aId, true);
    }
}
} // namespace

void Player::OnCollision(int aLayer, CollisionResult aResult)
{
    const Orv::Vector2<float> direction = aResult.direction;
    switch (aLayer)
    {
    case 2:
        std::cout << "Collision direction: " << direction << std::endl;
        if (myCollider.GetLayer() == 1)
        {
            // Wearing the boots: an enemy met from above and left of the player's centre kills, any other
            // contact is a stomp.
            if (direction.y > 0.0f && direction.x < 0.5f)
            {
                DisableCollider();
                Die(direction);
                myState = PlayerState::DeadFloor;
                myVelocity = {0.0f, 0.0f};
                myDirection = 0.0f;
                myJumpHeld = 0.0f;
            }
            else
            {
                myVelocity = {0.0f, 2000.0f};
                myAirTime = 0.0f;
                myFallSpeed = 0.0f;
                myTakeOffGuard = true;
                myCameraController.StartShake(15.0f, 0.25f);
            }
        }
        else if (myCollider.GetLayer() == 0)
        {
            DisableCollider();
            Die(direction);
            myVelocity = {0.0f, 0.0f};
            myDirection = 0.0f;
            myJumpHeld = 0.0f;
        }
        break;
    case 3:
    case 12:
        DisableCollider();
        Die(direction);
        myDirection = 0.0f;
        myJumpHeld = 0.0f;
        myVelocity = {0.0f, 0.0f};
        break;
    case 5:
        if (myState != PlayerState::ScriptedEventsSword)
        {
            myCameraFollowFrozen = true;
            myDirection = 0.0f;
            myJumpHeld = 0.0f;
            CancelCharge();
            myVelocity = {0.0f, 0.0f};
            myAirTime = 0.0f;
            myTriggerHit = true;
            mySwordTriggered = true;
        }
        break;
    case 7:
        if (myVelocity.y > 0.0f || myFallSpeed < 0.0f)
        {
            myLandingCorrectionPending = true;
        }
        myCameraFollowFrozen = true;
        myTriggerHit = true;
        myKnightTriggered = true;
        CancelCharge();
        myVelocity = {0.0f, 0.0f};
        break;
    case 8:
        myCanJump = true;
        myClipLocked = false;
        myFailJumpLocked = false;
        break;
    case 9:
        if (NpcBehaviour* knight = NpcBehaviour::FindNpc("NpcKnight"))
        {
            NpcBehaviour::StopTalking(knight->GetIndex());
        }
        myClipLocked = false;
        myFailJumpLocked = false;
        if (myVelocity.y > 0.0f || myFallSpeed < 0.0f)
        {
            myLandingCorrectionPending = true;
        }
        myDirection = 0.0f;
        myJumpHeld = 0.0f;
        CancelCharge();
        myVelocity = {0.0f, 0.0f};
        myAirTime = 0.0f;
        myFallSpeed = 0.0f;
        myTriggerHit = true;
        myBootsTriggered = true;
        break;
    case 11:
        // Checkpoints are found by rays.
        break;
    case 13:
        if (NpcBehaviour* knight = NpcBehaviour::FindNpc("NpcKnight"))
        {
            NpcBehaviour::ForceDialogue({"Yell"}, knight->GetIndex());
        }
        break;
    case 14:
        if (IsOnFloor())
        {
            myKnight2BounceDone = false;
        }
        else if (!myKnight2BounceDone)
        {
            myVelocity = {500.0f, 1500.0f};
            myAirTime = 0.0f;
            myFallSpeed = 0.0f;
            myTakeOffGuard = true;
            myCameraController.StartShake(10.0f, 0.2f);
            myKnight2BounceDone = true;
        }
        break;
    default:
        std::cout << "ERROR IN COLLISIONLAYER CHECK" << std::endl;
        break;
    }
}

void Player::Die(Orv::Vector2<float> aDirection)
{
    const float rx = myRayRight.x;
    const float ry = myRayRight.y;
    const float dx = aDirection.x;
    const float dy = aDirection.y;
    // In double precision: -pi from atan2 plus pi must give exactly 0 for a contact straight beside the player.
    const double sum = std::atan2(static_cast<double>(-(dy * rx - dx * ry)), static_cast<double>(-(dx * rx + dy * ry))) + PI;
    const float angle = static_cast<float>(sum);
    std::cout << " Angle in rad: " << angle << " Degrees: " << angle * 180.0f / static_cast<float>(PI) << std::endl;

    if ((angle >= 0.0f && angle < 0.785f) || (angle > 5.498f && angle <= 6.284f) || (angle > 2.356f && angle < 3.927f))
    {
        myState = PlayerState::DeadSides;
    }
    else if (angle >= 3.927f && angle <= 5.498f)
    {
        myState = PlayerState::DeadFloor;
    }
    else if (angle >= 0.785f && angle <= 2.356f)
    {
        myState = PlayerState::DeadRoof;
    }
    // The death clip plays at once, whatever one-shot clip held the animator: only its end respawns the player,
    // so a landing or bounce clip still holding it would delay the respawn, and the end of a failed jump would
    // set the player idle in mid-death and the respawn would never come. A charge dies with the player.
    myClipLocked = false;
    myFailJumpLocked = false;
    myFailJumpActive = false;
    CancelCharge();
}

void Player::DisableCollider()
{
    if (myCollider.GetLayer() == NO_COLLISION_LAYER)
    {
        return;
    }
    myColliderBackup = myCollider;
    myCollider = BoxCollider2D(NO_COLLISION_LAYER, {1.0f, 1.0f}, &myCurrentSprite->myTransform, this);
    myColliderDisabled = true;
}

void Player::CancelCharge()
{
    myJumpChargeStart = 0.0f;
    myIsCharging = false;
}

void Player::StartDeathEffect()
{
    SetDead(true);
    if (myDeathEffectArmed)
    {
        AudioManager::GetInstance()->PlayOneShot(SOUND_DEATH);
        myCameraController.StartShake(15.0f, 0.5f);
        myDeathEffectArmed = false;
    }
}

void Player::UpdateState()
{
    if (IsDeadState() || IsScriptedState())
    {
        return;
    }
    const float now = GameServices::GetTotalTime();
    const float takeOffY = myTakeOffPosition.y;
    const float y = myPlayerPosition.y;
    const bool airborneState = myState == PlayerState::Jumping || myState == PlayerState::Falling;

    if (IsOnFloor() && airborneState)
    {
        if (y >= takeOffY - myDeathDistance)
        {
            myClipLocked = true;
            myAnimator.Play("Land");
            myDeathLineIndicator.SetLine(myRayOrigin, myDeathDistance);
            myTakeOffPosition = myRayOrigin;
            myState = PlayerState::Idle;
            myIdleStartTime = now;
            AudioManager::GetInstance()->PlayOneShot(IsInWater(y) ? SOUND_LAND_IN_WATER : SOUND_LAND);
            // Started only once moved, so every landing's dust rises at that landing, not where the last one was.
            myLandEmitter.SetPosition({myPlayerPosition.x + 50.0f, y - 100.0f, 0.0f});
            myLandEmitter.Play();
        }
        else
        {
            UpdateCameraTarget();
            DisableCollider();
            Die(myFallDeathDirection);
        }
    }
    else if (!IsOnFloor() && airborneState)
    {
        if (y < takeOffY - (myDeathDistance + 500.0f))
        {
            Die(myFallDeathDirection);
        }
        else if (y < takeOffY - (myDeathDistance + 20.0f))
        {
            // Past the line the player falls through the level to its death.
            DisableCollider();
        }
    }

    if (myClipLocked && !IsDeadState())
    {
        return;
    }
    // A deadly landing in the frame a trigger's landing correction ran keeps the trigger for after the respawn:
    // starting the sequence now would replace the death state, and the player would never respawn.
    if (myTriggerHit && !myLandingCorrectionPending && !IsDeadState())
    {
        StartScriptedEvent();
    }
    if (IsDeadState() || IsScriptedState() || myTriggerHit)
    {
        return;
    }

    if (myFailJumpActive && now - myFailJumpStartTime > myMaxAirTime && myState == PlayerState::FailJump &&
        myFailJumpStartTime != 0.0f)
    {
        myClipLocked = false;
        myState = PlayerState::Idle;
    }
    else
    {
        myFailJumpActive = false;
    }

    const bool still = myDirection == 0.0f;
    if (IsOnFloor() && !still && myJumpHeld <= 0.0f && myState != PlayerState::Walking)
    {
        myFailJumpLocked = false;
        myState = PlayerState::Walking;
    }
    if (still && myState != PlayerState::Idle && myState != PlayerState::LongIdle)
    {
        myIdleStartTime = now;
    }
    if (IsOnFloor() && still && myJumpHeld <= 0.0f && now - myIdleStartTime < myLongIdleTime &&
        myState != PlayerState::Idle)
    {
        myIdleStartTime = now;
        myState = PlayerState::Idle;
    }
    if (myState == PlayerState::Idle && now - myIdleStartTime > myLongIdleTime && myIdleStartTime != 0.0f)
    {
        myState = PlayerState::LongIdle;
        AudioManager::GetInstance()->PlayOneShot(SOUND_VINE_BOOM);
    }
    if (!IsOnFloor())
    {
        const bool falling = std::fabs(myFallSpeed) > myVelocity.y;
        if (myState == PlayerState::Jumping)
        {
            if (falling)
            {
                myState = PlayerState::Falling;
            }
        }
        else if (myState != PlayerState::Falling)
        {
            myTakeOffPosition = myRayOrigin;
            myState = falling ? PlayerState::Falling : PlayerState::Jumping;
        }
    }
    if (myAirTime > myMaxAirTime)
    {
        myVelocity.y = 0.0f;
        DisableCollider();
        Die(myFallDeathDirection);
    }
}

void Player::OnLandEnd()
{
    myClipLocked = false;
}

void Player::Respawn()
{
    myDirection = 0.0f;
    myJumpHeld = 0.0f;
    CancelCharge();
    gDeathCount += 1;
    if (gHardcoreMode && myTouchedCheckpoint == 1)
    {
        gSelectedLevel = 1;
        if (GameServices::mySceneHandler != nullptr)
        {
            GameServices::mySceneHandler->ChangeScene("MainGame.kvs");
        }
    }
    myPlayerPosition = myCheckpointPosition;
    SetDead(false);
    myFloorContact = -1.0f;
    myCurrentSprite->mySize.x = myBaseSpriteWidth;
    myVelocity = {0.0f, 0.0f};
    myAirTime = 0.0f;
    myFallSpeed = 0.0f;
    myTakeOffGuard = false;
    myColliderDisabled = false;
    myDeathEffectArmed = true;
    myClipLocked = false;
    myFailJumpLocked = false;
    myCollider = myColliderBackup;
    myState = PlayerState::Idle;
    myDeathLineIndicator.SetLine(myPlayerPosition, myDeathDistance);
    myTakeOffPosition = myPlayerPosition;
}

void Player::SaveCheckpoint()
{
    myWallContact = 0.0f;
    myTouchedCheckpoint = 1;
    const float y = myPlayerPosition.y;
    if (y < myCheckpointPosition.y && y < myStartPosition.y)
    {
        myCheckpointSavedTime = GameServices::GetTotalTime();
        SetCheckpointSaved(true);
        myCheckpointPosition = myRayOrigin;
        std::cout << "Checkpoint saved at: " << myPlayerPosition << std::endl;
    }
    else
    {
        std::cout << "Checkpoint NOOOTT saved at: " << myPlayerPosition << std::endl;
    }
    // The player bounces off the checkpoint either way.
    myVelocity = {0.0f, 2000.0f};
    myTakeOffGuard = true;
    myCameraController.StartShake(4.0f, 0.1f);
    myAirTime = 0.0f;
    myFallSpeed = 0.0f;
}

void Player::CheckCheckpoints()
{
    const float l = myRayOrigin.x;
    const float m = myRayOrigin.y;
    const float dx = l - myCheckpointPosition.x;
    const float dy = m - myCheckpointPosition.y;
    // The checkpoint the player saved at is not touched again.
    if (std::sqrt(dx * dx + dy * dy) < 250.0f)
    {
        return;
    }
    const Orv::Vector3<float> origins[2] = {{l, m - mySideRayOffset.y, 0.0f}, {l, m + mySideRayOffset.y, 0.0f}};
    for (const float facing : {-1.0f, 1.0f})
    {
        const Orv::Vector3<float>& direction = facing < 0.0f ? myRayLeft : myRayRight;
        for (const Orv::Vector3<float>& origin : origins)
        {
            CollisionResult hit;
            if (!Raycast(origin, direction, 11, hit))
            {
                continue;
            }
            const float w = myCollider.GetSize().x;
            const float hx = hit.contact.x;
            if (myState == PlayerState::Jumping || myState == PlayerState::Falling)
            {
                if (std::fabs(hx - myPlayerPosition.x) < 0.15f * w)
                {
                    SaveCheckpoint();
                    // Placeholder checkpoints of hardcore play have no owner.
                    if (auto* checkpoint = dynamic_cast<Checkpoint*>(hit.owner))
                    {
                        checkpoint->Break();
                    }
                }
            }
            else if (std::fabs(hx - l) < std::fabs(myPlayerPosition.x + facing * 0.5f * w - l))
            {
                // On foot a checkpoint blocks like a wall.
                myPlayerPosition.x = hx - facing * 0.5f * w;
            }
        }
    }
}

void Player::UpdateAmbience()
{
    // A scene change fading out has stopped the ambience for good (the credits trigger does): restarting it
    // here would carry it into the next scene.
    if (GameServices::mySceneHandler != nullptr && GameServices::mySceneHandler->IsChangingScene())
    {
        return;
    }
    AudioManager* audio = AudioManager::GetInstance();
    const float y = myPlayerPosition.y;
    for (const AmbienceBand& band : AMBIENCE_BANDS)
    {
        if (band.myContains(y))
        {
            if (!audio->IsPlaying(band.myId))
            {
                audio->Play(band.myId, false);
            }
        }
        else
        {
            audio->Stop(band.myId, false);
        }
    }
    HoldSound(IsInWater(y) ? SOUND_WALKING_IN_WATER : SOUND_WALKING, myState == PlayerState::Walking);
    HoldSound(SOUND_CHARGE, myState == PlayerState::SquattingStart || myIsCharging);
    audio->Update();
}
