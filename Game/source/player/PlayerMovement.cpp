// The player's frame and its physics: input, walking, the charge jump, gravity, wall and ceiling bounces, and the
// rays that stand the player on the level; see Player.h.
#include "Player.h"

#include "AudioManager.h"
#include "GameServices.h"
#include "ParticleCollisions.h"
#include "PauseMenuBehaviour.h"

#include "vesk/input/InputManager.h"

#include <cmath>
#include <cstdio>

namespace
{
// Degrees to radians, as the single-precision constant the jump angles were tuned with.
constexpr float DEGREES_TO_RADIANS = 0.01745329f;
// Layers asked every normal frame, in this order.
constexpr int HAZARD_LAYERS[] = {2, 12, 3, 5, 6, 9, 7, 13, 14};

const Orv::InputManager* Input()
{
    return GameServices::myInputManager.get();
}
} // namespace

void Player::Update()
{
    const float delta = GameServices::GetDeltaTime();

    if (gSelectedLevel > 0)
    {
        const int level = gSelectedLevel;
        const Orv::Vector3<float> start = level < 4 ? gLevelStartPositions[level] : Orv::Vector3<float>{};
        // Only checkpoints fill the table, and none of them sits at the world origin: an entry still there was
        // never written (in hardcore play only hardcore checkpoints write theirs), so the scene start stays.
        if (start.x != 0.0f || start.y != 0.0f || start.z != 0.0f)
        {
            const Orv::Vector2<float> point{start.x, start.y + 250.0f};
            myCheckpointPosition = point;
            myRayOrigin = point;
            myPlayerPosition = point;
            myCurrentSprite->myTransform.SetTranslation({point.x, point.y, start.z});
            myCameraController.SetTargetY(point.y, true);
        }
        else
        {
            std::printf("No start position for level %d: the player stays at the scene start\n", level);
        }
        gSelectedLevel = 0;
    }

    if (PauseMenuBehaviour::IsPaused())
    {
        return;
    }

    auto hasControl = [this] {
        return !IsDeadState() && !IsScriptedState() && !myUnlockScreenShown && !myTriggerHit;
    };
    if (hasControl())
    {
        UpdateGravity();
        ReadInput();
        if (IsOnFloor() && myJumpHeld <= 0.0f)
        {
            myVelocity.x = myDirection * myMoveSpeed;
        }
        UpdateJump();
    }

    DismissUnlockScreen();

    if (myCheckpointSavedTime != 0.0f &&
        GameServices::GetTotalTime() - myCheckpointSavedTime > myCheckpointSavedDuration)
    {
        SetCheckpointSaved(false);
    }

    // Asked again: the dismissal above may have handed control back.
    if (hasControl())
    {
        myPlayerPosition.x += delta * myVelocity.x;
        myPlayerPosition.y += delta * myFallSpeed + delta * myVelocity.y;
        UpdateAmbience();
        myRayOrigin = myPlayerPosition;
        SetPosition(myPlayerPosition);
    }

    if (IsScriptedState())
    {
        UpdateScriptedEvent();
    }
    else if (myTriggerHit)
    {
        if (myLandingCorrectionPending)
        {
            if (myBootsTriggered)
            {
                ApplyLandingCorrection(myBootsLandingY);
            }
            else if (myKnightTriggered)
            {
                ApplyLandingCorrection(myKnightLandingY);
            }
            ResolveLevelCollisions();
        }
    }
    else if (!IsDeadState())
    {
        // Each layer asks again whether the box is still live: after a death the inert box must not go on to
        // start a scripted sequence or take another hit.
        for (const int layer : HAZARD_LAYERS)
        {
            if (myColliderDisabled || IsDeadState())
            {
                break;
            }
            CheckCollisionWithLayer(layer);
        }
        ResolveLevelCollisions();
        if (!myColliderDisabled)
        {
            CheckCheckpoints();
        }
    }

    UpdateState();

    switch (myState)
    {
    case PlayerState::ScriptedEventsSword:
        myAnimator.Play(StringifyScriptedStateSword(mySwordState));
        myAnimator.Update();
        break;
    case PlayerState::ScriptedEventsBoots:
        myAnimator.Play(StringifyScriptedStateBoots(myBootsState));
        myAnimator.Update();
        break;
    case PlayerState::ScriptedEventsKnight:
        break;
    default:
        PlayStateClip();
        break;
    }

    if (IsDeadState())
    {
        StartDeathEffect();
    }
    if (!myCameraFollowFrozen && !IsDeadState())
    {
        UpdateCameraTarget();
    }
    if (IsOnFloor())
    {
        myKnight2BounceDone = false;
    }
    myLandEmitter.Update(delta);
    UpdateParticleCollisions(myLandEmitter, delta);
    myCameraController.Update();
}

void Player::PlayStateClip()
{
    if (!myClipLocked && !myFailJumpLocked)
    {
        myAnimator.Play(StringifyState(myState));
        // The sheets face left; moving right mirrors them.
        if (myDirection != 0.0f)
        {
            myCurrentSprite->mySize.x = -myDirection * myBaseSpriteWidth;
        }
    }
    myAnimator.Update();
}

void Player::UpdateGravity()
{
    if (IsOnFloor())
    {
        myAirTime = 0.0f;
        myFallSpeed = 0.0f;
        return;
    }
    myAirTime += GameServices::GetDeltaTime();
    myFallSpeed = myAirTime * myGravityForce;
    // Both are negative: this caps the falling speed.
    if (myMaxGravityForce > myFallSpeed)
    {
        myFallSpeed = myMaxGravityForce;
    }
}

void Player::ReadInput()
{
    if (myState == PlayerState::FailJump)
    {
        return;
    }
    myDirection = 0.0f;
    const Orv::InputManager* input = Input();
    if (input == nullptr)
    {
        return;
    }
    // A press wins over a release seen in the same frame.
    if (input->IsJumpPressed())
    {
        myJumpHeld = 1.0f;
    }
    else if (input->IsJumpReleased())
    {
        myJumpHeld = 0.0f;
    }
    if (input->IsMoveLeftHeld())
    {
        myDirection = -1.0f;
    }
    if (input->IsMoveRightHeld())
    {
        myDirection = 1.0f;
    }
}

void Player::UpdateJump()
{
    if (myState == PlayerState::FailJump)
    {
        return;
    }
    if (IsOnFloor())
    {
        myVelocity.y = 0.0f;
        const float now = GameServices::GetTotalTime();
        const float chargeStart = myJumpChargeStart;
        if (chargeStart > 0.0f && (now - chargeStart >= myMaxJumpHoldTime || myJumpHeld <= 0.0f))
        {
            // Not clamped: the automatic release lands a fraction of a frame past the full charge.
            float charge = 1.0f;
            if (myMaxJumpHoldTime > 0.0f)
            {
                charge = (now - chargeStart) / myMaxJumpHoldTime;
            }
            else
            {
                std::printf("Player: \"maxJumpHoldTime\" is not above 0; the jump takes the full charge\n");
            }
            const float force = std::lerp(myMinMaxJumpForce.x, myMinMaxJumpForce.y, charge);
            Orv::Vector2<float> direction{0.0f, 1.0f};
            if (myDirection != 0.0f)
            {
                const float angle =
                    std::lerp(myMinMaxJumpAngle.x, myMinMaxJumpAngle.y, charge) * DEGREES_TO_RADIANS;
                direction = {std::cos(angle) * myDirection, std::sin(angle)};
            }
            myVelocity = {direction.x * force, direction.y * force};
            // An exact test: a sideways jump at 90 degrees keeps a tiny x and still takes the multiplier.
            if (direction.x != 0.0f || direction.y != 1.0f)
            {
                myVelocity = {myVelocity.x * myJumpDiagonalForceMultiplier,
                              myVelocity.y * myJumpDiagonalForceMultiplier};
            }
            AudioManager::GetInstance()->PlayOneShot(SOUND_JUMP);
            myIsCharging = false;
            myJumpChargeStart = 0.0f;
            myJumpHeld = 0.0f;
            myTakeOffGuard = true;
        }
        if (myJumpHeld > 0.0f)
        {
            if (!myCanJump)
            {
                myFailJumpStartTime = now;
                myFailJumpActive = true;
                myFailJumpLocked = true;
                myState = PlayerState::FailJump;
                myAnimator.Play("FailJumpStart");
                myDirection = 0.0f;
                myJumpHeld = 0.0f;
                myClipLocked = true;
            }
            else if (chargeStart <= 0.0f)
            {
                myJumpChargeStart = now;
                myIsCharging = true;
                myVelocity.x = 0.0f;
                myState = PlayerState::SquattingStart;
            }
        }
        return;
    }

    if (myWallContact != 0.0f)
    {
        // Only a speed into the touched wall turns round: one already leaving it (the bounce of the previous
        // frame, or a jump away from a wall beside the player) would otherwise be turned back into it.
        const bool intoWall = (myWallContact < 0.0f && myVelocity.x < 0.0f) ||
                              (myWallContact > 0.0f && myVelocity.x > 0.0f);
        if (intoWall)
        {
            myVelocity.x = -myVelocity.x * myBounceFrictionVelocityMultiplier;
            if (!myClipLocked && myVelocity.x != 0.0f)
            {
                myClipLocked = true;
                myAnimator.Play("WallBounce");
                AudioManager::GetInstance()->PlayOneShot(SOUND_BOING);
            }
        }
    }
    if (myFloorContact > 0.0f)
    {
        myFallSpeed = myCeilingBounceMultiplier * myFallSpeed;
        myVelocity.y = 0.0f;
        myAirTime = 0.1f;
        if (!myClipLocked)
        {
            myClipLocked = true;
            myAnimator.Play("CeilingBounce");
            AudioManager::GetInstance()->PlayOneShot(SOUND_BOING);
        }
    }
}

void Player::OnWallBounceEnd()
{
    myClipLocked = false;
    // Faces the new travel direction.
    myCurrentSprite->mySize.x = myVelocity.x < 0.0f ? myBaseSpriteWidth : -myBaseSpriteWidth;
}

void Player::OnFailJumpEnd()
{
    myClipLocked = false;
    myAnimator.Play("Idle");
    // A death during the failed jump owns the state by now: only a failed jump still running returns to idle.
    if (myState == PlayerState::FailJump)
    {
        myState = PlayerState::Idle;
    }
}

void Player::CheckCollisionWithLayer(int aLayer)
{
    CollisionResult result;
    if (myCollider.CheckCollisionWithLayer(aLayer, result))
    {
        OnCollision(aLayer, result);
    }
}

bool Player::ApplyFloorHit(float aHitY, float aOriginY, float aHeight)
{
    float& y = myPlayerPosition.y;
    bool lifted = false;
    if (std::fabs(aHitY - aOriginY) < std::fabs(y - 0.5f * aHeight - aOriginY))
    {
        y = aHitY + 0.5f * aHeight;
        lifted = true;
    }
    // Right after a take-off a floor only counts where it lifted the feet: a player rising by less than the
    // floor band in one frame is still inside the band and would otherwise lose the jump.
    if (std::fabs(aHitY - y) < 0.55f * aHeight && (!myTakeOffGuard || lifted))
    {
        myFloorContact = -1.0f;
        myLandingCorrectionPending = false;
    }
    return lifted;
}

void Player::ResolveLevelCollisions()
{
    myWallContact = 0.0f;
    myFloorContact = 0.0f;
    const float l = myRayOrigin.x;
    const float m = myRayOrigin.y;
    const std::vector<int> candidates = BaseCollisions::GetStaticCollidersNear({l, m, 0.0f});
    if (myTakeOffGuard && myVelocity.y + myFallSpeed <= 0.0f)
    {
        myTakeOffGuard = false;
    }

    // A ray that starts inside a box hits it at its own origin. For a foot ray beside a centre that is in the
    // open, that box is a wall the player moved into this frame, not a floor under her or a ceiling over her:
    // taken as one it would move her by half her height along the wall. The side rays push her out of it.
    int centreInside = -1;
    const auto besideWall = [&](const CollisionResult& aHit, const Orv::Vector3<float>& aOrigin) {
        if (aHit.contact.x != aOrigin.x || aHit.contact.y != aOrigin.y)
        {
            return false;
        }
        if (centreInside < 0)
        {
            CollisionResult centre;
            centreInside = CollisionRay::FindNearestStaticHit({l, m, 0.0f}, myRayDown, candidates, centre) &&
                           centre.contact.y == m;
        }
        return centreInside == 0;
    };
    const Orv::Vector3<float> feet[2] = {{l + myFootRayOffset.x, m, 0.0f}, {l - myFootRayOffset.x, m, 0.0f}};
    for (const Orv::Vector3<float>& origin : feet)
    {
        CollisionResult hit;
        if (CollisionRay::FindNearestStaticHit(origin, myRayDown, candidates, hit) && !besideWall(hit, origin))
        {
            ApplyFloorHit(hit.contact.y, m, myCollider.GetSize().y);
        }
    }
    if (myFloorContact == 0.0f)
    {
        for (const Orv::Vector3<float>& origin : feet)
        {
            CollisionResult hit;
            if (!CollisionRay::FindNearestStaticHit(origin, myRayUp, candidates, hit) || besideWall(hit, origin))
            {
                continue;
            }
            const float h = myCollider.GetSize().y;
            const float hy = hit.contact.y;
            if (std::fabs(hy - m) < std::fabs(myPlayerPosition.y + 0.5f * h - m))
            {
                myPlayerPosition.y = hy - 0.5f * h;
            }
            if (std::fabs(hy - myPlayerPosition.y) < 0.55f * h)
            {
                myFloorContact = 1.0f;
            }
        }
    }

    const Orv::Vector3<float> sides[2] = {{l, myPlayerPosition.y - mySideRayOffset.y, 0.0f},
                                          {l, myPlayerPosition.y + mySideRayOffset.y, 0.0f}};
    for (const float facing : {-1.0f, 1.0f})
    {
        const Orv::Vector3<float>& direction = facing < 0.0f ? myRayLeft : myRayRight;
        for (const Orv::Vector3<float>& origin : sides)
        {
            CollisionResult hit;
            if (!CollisionRay::FindNearestStaticHit(origin, direction, candidates, hit))
            {
                continue;
            }
            const float w = myCollider.GetSize().x;
            const float hx = hit.contact.x;
            // The box's edge on the ray's side is pushed back onto the wall.
            if (std::fabs(hx - l) < std::fabs(myPlayerPosition.x + facing * 0.5f * w - l))
            {
                myPlayerPosition.x = hx - facing * 0.5f * w;
            }
            if (std::fabs(hx - myPlayerPosition.x) < 0.55f * w)
            {
                myWallContact = facing;
            }
        }
    }
}

void Player::UpdateCameraTarget()
{
    if (IsOnFloor() && !myUnlockScreenShown)
    {
        myCameraController.SetTargetY(myCurrentSprite->myTransform.GetTranslation().y, false);
    }
}
