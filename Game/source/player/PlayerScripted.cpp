// The player's three scripted story sequences: the sword (with its slowed jump, the mini-skirt screen and the
// skip prompt), the boots (with the spike-boots screen) and the knight (a walk and a long idle); see Player.h.
#include "Player.h"

#include "AudioManager.h"
#include "GameServices.h"
#include "NpcBehaviour.h"

#include "vesk/engine/Engine.h"
#include "vesk/input/InputManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace
{
// Runs the player's scripted sequences as small state machines. StartScriptedEvent turns the
// trigger flag that is set into a sequence, and from then on Player::Update calls
// UpdateScriptedEvent each frame, which moves the player and watches for a skip. Most steps
// advance in the clip-end methods, but reaching the sword and landing from the sword jump are
// found by the per-frame code. Both sides share the walk start and timer, the fall speed and the
// time scale, so whoever changes step must leave these ready for the next one. The unlock screens
// hold control back through myUnlockScreenShown until DismissUnlockScreen clears it.
bool IsAnyInputPressed()
{
    return GameServices::myInputManager != nullptr && GameServices::myInputManager->IsAnyInputPressed();
}
} // namespace

// The returned text is also the clip name: Update hands it to myAnimator.Play each frame of the
// sword sequence, so changing a string here changes which clip is asked for. The switch has no
// default, and the last return is reached only by a value that matches no case.
std::string Player::StringifyScriptedStateSword(ScriptedStateSword aState)
{
    switch (aState)
    {
    case ScriptedStateSword::Surprise:
        return "Surprise";
    case ScriptedStateSword::LookUp:
        return "LookUp";
    case ScriptedStateSword::LookDown:
        return "LookDown";
    case ScriptedStateSword::FindSword:
        return "FindSword";
    case ScriptedStateSword::SliceDress:
        return "SliceDress";
    case ScriptedStateSword::Turn:
        return "Turn";
    case ScriptedStateSword::WalkW1:
        return "WalkW1";
    case ScriptedStateSword::IdleW1:
        return "IdleW1";
    case ScriptedStateSword::WalkW2:
        return "WalkW2";
    case ScriptedStateSword::ChargeJumpW2:
        return "ChargeJumpW2";
    case ScriptedStateSword::JumpW2:
        return "JumpW2";
    case ScriptedStateSword::IdleW2:
        return "IdleW2";
    }
    return "ERROR went to Default in <StringifyScriptedStateSword>";
}

std::string Player::StringifyScriptedStateBoots(ScriptedStateBoots aState)
{
    switch (aState)
    {
    case ScriptedStateBoots::PickUpBoots:
        return "PickUpBoots";
    case ScriptedStateBoots::PutOnBoots:
        return "PutOnBoots";
    }
    return "ERROR went to Default in <StringifyScriptedStateBoots>";
}

std::string Player::StringifyScriptedStateKnight(ScriptedStateKnight aState)
{
    switch (aState)
    {
    case ScriptedStateKnight::WalkW3:
        return "WalkW3";
    case ScriptedStateKnight::IdleW3:
        return "IdleW3";
    case ScriptedStateKnight::LongIdleW1:
        return "LongIdleW1";
    }
    return "ERROR went to Default in <StringifyScriptedStateKnight>";
}

void Player::ApplyLandingCorrection(const float& aTargetY)
{
    // The trigger was touched in the air: the sequence starts standing exactly at its height.
    myLandingCorrectionPending = false;
    myPlayerPosition.y = aTargetY;
}

// When several triggers are set, the sword wins over the boots and the boots over the knight. The
// flags are cleared at the end even if no branch was taken, so an ignored trigger does not keep
// Update waiting in its trigger branch.
void Player::StartScriptedEvent()
{
    // Control is away until the sequence ends: a charge or a held button from before must not fire then.
    CancelCharge();
    myJumpHeld = 0.0f;
    // A walk cut short by a skip must not start the next sequence's walk part-way.
    myWalkTimer = 0.0f;
    const float now = GameServices::GetTotalTime();
    if (mySwordTriggered)
    {
        myWalkStart = myPlayerPosition;
        myState = PlayerState::ScriptedEventsSword;
        mySwordState = ScriptedStateSword::IdleW1;
        myAnimator.Play("IdleW1");
        AudioManager::GetInstance()->Play(SOUND_CORPSE, false);
    }
    else if (myBootsTriggered && myCollider.GetLayer() == 0)
    {
        myState = PlayerState::ScriptedEventsBoots;
        myBootsState = ScriptedStateBoots::PickUpBoots;
        // From now on the player is on layer 1, which lets it stomp flying enemies.
        myCollider = BoxCollider2D(1, {BOX_WIDTH, BOX_HEIGHT}, &myCurrentSprite->myTransform, this);
        // The backup is replaced too, so that it carries the new layer and not the old one. The
        // test for layer 0 above then keeps the boots sequence from starting again while the
        // player is on layer 1.
        myColliderBackup = myCollider;
        MakeSheetCurrent(4, true);
        myAnimator.Play("PickUpBoots");
        myAnimator.Update();
    }
    else if (myKnightTriggered)
    {
        myState = PlayerState::ScriptedEventsKnight;
        std::cout << "Player is set as scriptedEventsKnight" << std::endl;
        myKnightState = ScriptedStateKnight::WalkW3;
        myWalkStart = myPlayerPosition;
        myAnimator.Play("WalkW3");
        myCurrentSprite->mySize.x = -std::fabs(myBaseSpriteWidth);
        // Counted from myIdleStartTime, set on the next line: until this time has passed
        // UpdateKnightEvent plays the walk and idle clips, and after it the long idle.
        myLongIdleTime = 22.5f;
        myIdleStartTime = now;
    }
    myAirTime = 0.0f;
    myFallSpeed = 0.0f;
    myTriggerHit = false;
    mySwordTriggered = false;
    myBootsTriggered = false;
    myKnightTriggered = false;
}

// Places x by elapsed time instead of adding a step per frame, so myWalkStart and a zeroed
// myWalkTimer must be set before a walk begins. With 400 units to go at speed 200, one second
// gives a progress of 0.5 and two seconds give 1; later calls stay on the target.
void Player::MoveTowardsTarget(const float& aTargetX)
{
    myWalkTimer += GameServices::GetDeltaTime();
    const float distance = std::fabs(myWalkStart.x - aTargetX);
    // A walk that starts on its target is done (and 0 / 0 would give no position at all).
    const float progress = distance > 0.0f ? std::clamp(myWalkTimer * myMoveSpeed / distance, 0.0f, 1.0f) : 1.0f;
    // std::lerp is exact at 1, so the walk ends on the target itself.
    myPlayerPosition.x = std::lerp(myWalkStart.x, aTargetX, progress);
}

void Player::SetTimeScale(float aScale)
{
    if (Orv::Engine* engine = Orv::Engine::GetInstance())
    {
        engine->SetTimeScale(aScale);
    }
}

void Player::UpdateScriptedEvent()
{
    // Asked in all three sequences, although only the sword uses the answer: in the others the
    // call hides the prompt and clears its count.
    const bool skipped = UpdateSkipPrompt();
    switch (myState)
    {
    case PlayerState::ScriptedEventsSword:
        UpdateSwordEvent(skipped);
        break;
    case PlayerState::ScriptedEventsBoots:
        if (!IsOnFloor())
        {
            UpdateGravity();
            ResolveLevelCollisions();
        }
        CheckCollisionWithLayer(9);
        myAnimator.Play(StringifyScriptedStateBoots(myBootsState));
        myAnimator.Update();
        break;
    case PlayerState::ScriptedEventsKnight:
        UpdateKnightEvent();
        break;
    default:
        break;
    }
}

// Returns true only on the frame in which a skip is granted. If no window is open yet and all
// presses fall within one, the first press shows the prompt, the next five are counted and the
// seventh skips. Each further window costs one more opening press, and the count is lost as soon
// as the sequence stops being skippable.
bool Player::UpdateSkipPrompt()
{
    const bool skippable = !myUnlockScreenShown && myMiniSkirtUnlockedCanvas.IsHidden() &&
                           mySpikeBootsUnlockedCanvas.IsHidden() && myState == PlayerState::ScriptedEventsSword;
    if (!skippable)
    {
        SetSkipPromptAlpha(0.0f);
        mySkipWindowStart = 0.0f;
        mySkipPressCount = 0;
        return false;
    }
    // Unscaled time keeps the window and the fade at their normal length while the sword jump
    // slows the world.
    const float now = GameServices::GetUnscaledTotalTime();
    const float alpha = GetSkipPromptAlpha();
    if (now - mySkipWindowStart > mySkipWindow && alpha != 0.0f)
    {
        // Each frame removes a share of what is left, so the fade starts fast and eases out: at a
        // rate of 5 and 0.02 seconds per frame, alpha goes 1, 0.9, 0.81.
        SetSkipPromptAlpha(std::lerp(alpha, 0.0f, GameServices::GetUnscaledDeltaTime() * mySkipPromptFadeRate));
    }
    // The press that has just closed an unlock screen must not count towards a skip as well;
    // DismissUnlockScreen runs earlier in the same Update and sets the flag.
    if (!IsAnyInputPressed() || myUnlockDismissedThisFrame)
    {
        return false;
    }
    // The press that opens a window shows the prompt; presses inside an open window count, and the one that
    // finds five counted skips. The count carries over into later windows.
    if (now - mySkipWindowStart < mySkipWindow)
    {
        if (mySkipPressCount < 5)
        {
            ++mySkipPressCount;
            return false;
        }
        AudioManager::GetInstance()->Stop(SOUND_CORPSE, true);
        SetSkipPromptAlpha(0.0f);
        mySkipWindowStart = 0.0f;
        mySkipPressCount = 0;
        return true;
    }
    SetSkipPromptAlpha(1.0f);
    mySkipWindowStart = now;
    return false;
}

// Runs the parts of the sword sequence that depend on position and speed, while OnSwordClipEnd
// handles those that wait for a clip. Outside JumpW2 the fall speed is worked out but not added to
// the position.
void Player::UpdateSwordEvent(bool aSkipped)
{
    if (!IsOnFloor())
    {
        UpdateGravity();
        ResolveLevelCollisions();
    }
    const float lookUp = mySwordState == ScriptedStateSword::LookUp ? 300.0f : 0.0f;
    myCameraController.SetTargetY(myCurrentSprite->myTransform.GetTranslation().y + lookUp, false);
    CheckCollisionWithLayer(8);

    if (mySwordState == ScriptedStateSword::WalkW1)
    {
        MoveTowardsTarget(myWalkTargetSword1);
        // The walk may end here or in OnSwordClipEnd, whichever notices the arrival first. Both
        // make the same change, and once the step has moved on the other one no longer matches
        // WalkW1.
        if (std::fabs(myWalkTargetSword1 - myPlayerPosition.x) < 0.00001f)
        {
            MakeSheetCurrent(1, false);
            myVelocity.x = 0.0f;
            mySwordState = ScriptedStateSword::FindSword;
            myAnimator.Play("FindSword");
            myAnimator.Update();
            myWalkTimer = 0.0f;
        }
    }
    else if (mySwordState == ScriptedStateSword::WalkW2)
    {
        // Arrival ends nothing here: this walk gives way to the jump charge when its clip ends.
        MoveTowardsTarget(myWalkTargetSword2);
    }
    else
    {
        // Keeps the timer at zero between walks, so the next one begins at its start point.
        myWalkTimer = 0.0f;
    }

    if (mySwordState == ScriptedStateSword::JumpW2)
    {
        // The rays start from the position before this frame's move, so ResolveLevelCollisions can
        // tell whether the move carried the player through a surface.
        myRayOrigin = myPlayerPosition;
        myPlayerPosition.y += (myVelocity.y + myFallSpeed) * GameServices::GetDeltaTime();
        if (!mySlowMotionDone)
        {
            // The jump slows down towards its apex, where the world stops for the unlock screen.
            float scale = 0.0f;
            if (myVelocity.y > 0.0f)
            {
                // The share of the take-off speed that is left. With a take-off speed of 1000 and
                // a fall speed of -250 the world runs at 0.75; at -950 it is 0.05, which is under
                // the limit below and brings up the screen.
                scale = std::lerp(0.0f, 1.0f, (myVelocity.y + myFallSpeed) / myVelocity.y);
            }
            else
            {
                std::printf("Player: the sword jump has no upward speed; the unlock screen shows at once\n");
            }
            SetTimeScale(scale);
            // Frame time shrinks along with the scale, so the last bit of speed would fade ever
            // more slowly and the apex would hardly be reached. Stopping below a tenth ends the
            // slowdown.
            if (scale < 0.1f)
            {
                myMiniSkirtUnlockedCanvas.SetHidden(false);
                AudioManager::GetInstance()->PlayOneShot(SOUND_UPGRADE);
                myUnlockShownTime = GameServices::GetUnscaledTotalTime();
                mySlowMotionDone = true;
                myUnlockScreenShown = true;
                SetTimeScale(0.0f);
            }
        }
        else
        {
            // Held every frame, so nothing else (a pause menu closing) restarts the world under the screen.
            SetTimeScale(myMiniSkirtUnlockedCanvas.IsHidden() ? 1.0f : 0.0f);
        }
        // Used here as a landing test: ApplyFloorHit clears the flag when a floor counts, so
        // finding it false after the rays means the player has landed. myTakeOffGuard keeps the
        // floor she is leaving from counting during the rise.
        myLandingCorrectionPending = true;
        ResolveLevelCollisions();
        if (!myLandingCorrectionPending)
        {
            mySwordState = ScriptedStateSword::IdleW2;
            myIdleStartTime = GameServices::GetTotalTime();
            // Landed, possibly before the screen came up: the world runs at full speed again.
            mySlowMotionDone = true;
            SetTimeScale(1.0f);
        }
    }

    // Handled last, so the state set by the skip is not overwritten by the steps above.
    if (aSkipped)
    {
        SkipSwordEvent();
    }
}

// Leaves the player as the finished sequence would: same sheet, facing right, camera released,
// jump allowed and world at full speed. A change to the IdleW2 case of OnSwordClipEnd probably
// belongs here too.
void Player::SkipSwordEvent()
{
    MakeSheetCurrent(2, true);
    myCurrentSprite->mySize.x = -std::fabs(myCurrentSprite->mySize.x);
    myCameraFollowFrozen = false;
    myUnlockScreenShown = true;
    myCanJump = true;
    // A skip in the middle of the slowed jump must not leave the world slowed.
    mySlowMotionDone = true;
    SetTimeScale(1.0f);
    if (IsOnFloor())
    {
        myState = PlayerState::Idle;
    }
    else
    {
        // Drops what is left of the upward jump speed, so from here only the fall speed moves her
        // vertically.
        myVelocity.y = 0.0f;
        myState = PlayerState::Falling;
    }
}

// Moves the sequence to the step after the finished clip. JumpW2 has no case because landing ends
// it, in UpdateSwordEvent.
void Player::OnSwordClipEnd(ScriptedStateSword aFinished)
{
    // A clip that ends after a skip or after the sequence moved on has nothing left to drive.
    if (myState != PlayerState::ScriptedEventsSword || mySwordState != aFinished)
    {
        return;
    }
    // Sets the step and starts its clip at once. Cases that only assign mySwordState leave that to
    // Update, which plays the clip of the current step each frame.
    auto next = [this](ScriptedStateSword aState) {
        mySwordState = aState;
        myAnimator.Play(StringifyScriptedStateSword(aState));
        myAnimator.Update();
    };
    switch (aFinished)
    {
    case ScriptedStateSword::IdleW1:
        MakeSheetCurrent(1, true);
        next(ScriptedStateSword::Surprise);
        break;
    case ScriptedStateSword::Surprise:
        next(ScriptedStateSword::LookUp);
        break;
    case ScriptedStateSword::LookUp:
        next(ScriptedStateSword::LookDown);
        break;
    case ScriptedStateSword::LookDown:
        mySwordState = ScriptedStateSword::WalkW1;
        MakeSheetCurrent(0, true);
        myCurrentSprite->mySize.x = myBaseSpriteWidth;
        break;
    case ScriptedStateSword::WalkW1:
        // The walk clip is shorter than the walk to the sword: it plays again until she stands beside the knight,
        // where the walk itself moves on to the find.
        if (std::fabs(myWalkTargetSword1 - myPlayerPosition.x) >= 0.00001f)
        {
            next(ScriptedStateSword::WalkW1);
            break;
        }
        MakeSheetCurrent(1, false);
        myVelocity.x = 0.0f;
        next(ScriptedStateSword::FindSword);
        myWalkTimer = 0.0f;
        break;
    case ScriptedStateSword::FindSword:
        next(ScriptedStateSword::SliceDress);
        break;
    case ScriptedStateSword::SliceDress:
        MakeSheetCurrent(2, true);
        myCurrentSprite->mySize.x = -myBaseSpriteWidth;
        next(ScriptedStateSword::WalkW2);
        myWalkTimer = 0.0f;
        // The second walk is measured from where she stands now; the old start point belonged to
        // the walk to the sword.
        myWalkStart = myPlayerPosition;
        break;
    case ScriptedStateSword::WalkW2:
        mySwordState = ScriptedStateSword::ChargeJumpW2;
        myWalkTimer = 0.0f;
        break;
    case ScriptedStateSword::ChargeJumpW2:
        mySwordState = ScriptedStateSword::JumpW2;
        // The full-charge force, applied straight up: the JumpW2 step moves only y. This speed is
        // also the divisor for the slowdown in UpdateSwordEvent, so it has to be above zero for
        // the jump to slow gradually.
        myVelocity.y = myMinMaxJumpForce.y;
        myAirTime = 0.0f;
        myFallSpeed = 0.0f;
        mySlowMotionDone = false;
        myTakeOffGuard = true;
        break;
    case ScriptedStateSword::IdleW2:
        MakeSheetCurrent(2, true);
        myCurrentSprite->mySize.x = -std::fabs(myCurrentSprite->mySize.x);
        myCameraFollowFrozen = false;
        // Until this is set, pressing jump on the floor makes UpdateJump play the failed jump
        // instead of charging.
        myCanJump = true;
        SetSkipPromptAlpha(0.0f);
        mySlowMotionDone = true;
        SetTimeScale(1.0f);
        myState = PlayerState::Idle;
        break;
    default:
        break;
    }
}

// Walks to the target, idles until myLongIdleTime has passed, then starts the long idle once. Only
// after that is input read, and a held direction ends the sequence.
void Player::UpdateKnightEvent()
{
    const float now = GameServices::GetTotalTime();
    if (!IsOnFloor())
    {
        UpdateGravity();
        ResolveLevelCollisions();
    }
    if (myKnightState == ScriptedStateKnight::WalkW3)
    {
        MoveTowardsTarget(myWalkTargetKnight);
    }
    if (myPlayerPosition.x >= myWalkTargetKnight)
    {
        myKnightState = ScriptedStateKnight::IdleW3;
        myKnightIdleStart = now;
        myCollider.SetTransform(&myCurrentSprite->myTransform);
    }
    if (now - myIdleStartTime <= myLongIdleTime || myIdleStartTime == 0.0f)
    {
        myAnimator.Play(StringifyScriptedStateKnight(myKnightState));
        myAnimator.Update();
        return;
    }
    // The first frame past the wait clears direction, jump and speeds and returns, so input can
    // end the sequence from the next frame at the earliest.
    if (!myKnightLongIdleStarted)
    {
        myKnightLongIdleStarted = true;
        myDirection = 0.0f;
        myJumpHeld = 0.0f;
        myVelocity = {0.0f, 0.0f};
        myAirTime = 0.0f;
        myFallSpeed = 0.0f;
        myAnimator.Play("LongIdle");
        myAnimator.Update();
        AudioManager::GetInstance()->PlayOneShot(SOUND_VINE_BOOM);
        return;
    }
    ReadInput();
    if (myDirection != 0.0f)
    {
        myState = PlayerState::Idle;
    }
}

void Player::OnLongIdleW1End()
{
    myState = PlayerState::LongIdle;
    myAnimator.Play("LongIdle");
    myAirTime = 0.0f;
    myFallSpeed = 0.0f;
}

// The step changes together with the clip because UpdateScriptedEvent plays the clip named by
// myBootsState each frame and would otherwise ask for the old one again.
void Player::OnPickUpBootsEnd()
{
    myBootsState = ScriptedStateBoots::PutOnBoots;
    myAnimator.Play("PutOnBoots");
    myAnimator.Update();
}

// The state is already Idle, but control stays away while myUnlockScreenShown is set, and
// myClipLocked keeps PlayStateClip from choosing another clip. DismissUnlockScreen clears both.
void Player::FinishBootsEvent()
{
    myState = PlayerState::Idle;
    MakeSheetCurrent(3, true);
    myCurrentSprite->mySize.x = -myCurrentSprite->mySize.x;
    myIdleStartTime = GameServices::GetTotalTime();
    myAnimator.Play("Idle");
    myAnimator.Update();
    myUnlockScreenShown = true;
    myClipLocked = true;
    mySpikeBootsUnlockedCanvas.SetHidden(false);
    AudioManager::GetInstance()->PlayOneShot(SOUND_UPGRADE);
    myUnlockShownTime = GameServices::GetUnscaledTotalTime();
}

// Closes whichever unlock screen is up on a press, once it has been shown for longer than
// myUnlockDismissDelay. The delay uses unscaled time because the sword screen stops the world.
// Update calls this before asking for control a second time, so the player can move again in the
// same frame if no sequence is running.
void Player::DismissUnlockScreen()
{
    myUnlockDismissedThisFrame = false;
    if (!myUnlockScreenShown || !IsAnyInputPressed() ||
        GameServices::GetUnscaledTotalTime() - myUnlockShownTime <= myUnlockDismissDelay)
    {
        return;
    }
    // The knight whose boots were taken has his say.
    NpcBehaviour* knight = NpcBehaviour::FindNpc("NpcKnight");
    // Has to come before the canvases are hidden, since the visible boots canvas is what tells
    // this screen from the sword's.
    if (!mySpikeBootsUnlockedCanvas.IsHidden() && knight != nullptr)
    {
        NpcBehaviour::StopTalking(knight->GetIndex());
        NpcBehaviour::ForceDialogue({"Ey! Art thou stealing my spikey stomping boots ? ", "Fair enough...",
                                     "Stomp on thine enemies and think of me, won't you?"},
                                    knight->GetIndex());
    }
    myClipLocked = false;
    // Hiding this canvas also restarts the world after the sword screen: UpdateSwordEvent sets the
    // time scale back to 1 once it finds it hidden.
    myMiniSkirtUnlockedCanvas.SetHidden(true);
    mySpikeBootsUnlockedCanvas.SetHidden(true);
    myUnlockScreenShown = false;
    myUnlockDismissedThisFrame = true;
}
