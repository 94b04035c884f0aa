// The player's data, start and drawing: properties, sheets, the clip table with its end callbacks, and the
// sprite it queues each frame; see Player.h.
#include "Player.h"

#include "BehaviourRegistry.h"
#include "GameEmitters.h"
#include "GameServices.h"
#include "WorldSprites.h"

#include "vesk/UI/CanvasRegistry.h"
#include "vesk/UI/UIElementKinds.h"
#include "vesk/stringRegistry/StringRegistry.h"

#include <utility>

REGISTER_BEHAVIOUR_ROW(4, Player);

namespace
{
constexpr int SHEET_COUNT = 5;
// Given to every sheet alike, so that switching sheets does not shift the figure against its
// position.
constexpr float SHEET_PIVOT_Y = 0.575f;
constexpr int CLIP_FPS = 24;
constexpr int CELL_SIZE = 128;

// The five sheets in the order the scripted sequences switch between them.
const char* const SHEET_PROPERTIES[SHEET_COUNT] = {"sprite", "spriteScriptedEventsOne", "sprite2", "sprite3",
                                                   "sprite4"};

struct FrameRun
{
    int myFrame;
    int myCount;
};

// A clip's 1-based frame list written as runs of one frame shown for several entries.
std::vector<int> Frames(std::initializer_list<FrameRun> aRuns)
{
    // For example {{21, 1}, {22, 3}} becomes 21, 22, 22, 22: at 24 entries per second, frame 22
    // stays three times as long as frame 21.
    std::vector<int> frames;
    for (const FrameRun& run : aRuns)
    {
        frames.insert(frames.end(), static_cast<size_t>(run.myCount), run.myFrame);
    }
    return frames;
}

void LoadHiddenCanvas(Canvas& aCanvas, const char* aName)
{
    if (GameServices::myCanvasRegistry != nullptr)
    {
        aCanvas.Load(Orv::StringRegistry::RegisterOrGetString(aName), *GameServices::myCanvasRegistry);
    }
    // Hidden even when there was no registry to load from, so the canvas starts in the same state
    // either way.
    aCanvas.SetHidden(true);
}
} // namespace

// Later steps lean on earlier ones: the sheets come before the animator and the box that point
// into them, the box before the ray offsets measured from it, and all of these before the
// level-start block, which overrides some of the values.
void Player::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                  std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    myUnlockDismissDelay = 1.0f;
    LoadHiddenCanvas(myMiniSkirtUnlockedCanvas, "MiniSkirtUnlockedScreen");
    LoadHiddenCanvas(mySpikeBootsUnlockedCanvas, "SpikeBootsUnlockedScreen");

    const float spriteHeight = GetProperty<float>("sizeSpriteY");
    const float spriteWidth = GetProperty<float>("sizeSpriteX");
    myMoveSpeed = GetProperty<float>("moveSpeed");
    myMinMaxJumpAngle = GetProperty<Orv::Vector2<float>>("minMaxJumpAngle");
    myMinMaxJumpForce = GetProperty<Orv::Vector2<float>>("minMaxJumpForce");
    myMaxJumpHoldTime = GetProperty<float>("maxJumpHoldTime");
    myBounceFrictionVelocityMultiplier = GetProperty<float>("bounceFrictionVelocityMultiplier");
    // The object definitions spell it this way.
    myCeilingBounceMultiplier = GetProperty<float>("cellingBounceMultiplier");
    myJumpDiagonalForceMultiplier = GetProperty<float>("jumpDiagonalForceMultiplier");
    myCanJump = GetProperty<bool>("canJump");
    myGravityForce = GetProperty<float>("gravityForce");
    myMaxGravityForce = GetProperty<float>("maxGravityForce");
    myDeathDistance = GetProperty<float>("deathDistance");
    myLongIdleTime = 5.0f;

    Orv::Vector2<float> start{0.0f, 0.0f};
    if (mySceneObject != nullptr)
    {
        const Orv::Matrix4x4 transform = mySceneObject->GetTransform();
        // The matrix is indexed from 1 and holds the translation in its fourth row, so these are x
        // and y. Without a scene object the player starts at the origin.
        start = {transform(4, 1), transform(4, 2)};
    }
    myRayOrigin = start;
    myPlayerPosition = start;
    myDeathLineIndicator.Init(start, myDeathDistance, spriteWidth, spriteHeight);

    // Every sheet exists before any pointer into the vectors is taken; they never change size afterwards.
    mySpriteSheets.clear();
    mySpriteSheetShared.clear();
    mySpriteSheets.reserve(SHEET_COUNT);
    mySpriteSheetShared.reserve(SHEET_COUNT);
    for (const char* property : SHEET_PROPERTIES)
    {
        Orv::Sprite3DInstanceData sheet = GetSpriteInstanceData(property);
        sheet.myPivot.y = SHEET_PIVOT_Y;
        mySpriteSheets.push_back(sheet);
        mySpriteSheetShared.push_back(GetSpriteSharedData(property));
    }
    myCurrentSprite = &mySpriteSheets[0];
    myCurrentSpriteShared = &mySpriteSheetShared[0];
    myBaseSpriteWidth = myCurrentSprite->mySize.x;

    // Starts on sheet 0. The clip callbacks capture this, so the player must stay at its address
    // for as long as the animator lives.
    myAnimator = Animator(myCurrentSprite, &myCurrentSpriteShared->myColorTexture, CLIP_FPS, CELL_SIZE, BuildClips());

    myTriggerHit = false;
    mySwordTriggered = false;
    myBootsTriggered = false;
    myKnightTriggered = false;
    myLandingCorrectionPending = false;
    myUnlockScreenShown = false;
    myBootsLandingY = -9609.0f;
    myKnightLandingY = -23310.0f;
    myAnimator.Play("Idle");

    // The box hangs on the current sheet's transform, not on myPlayerPosition: it follows when
    // Render writes the position there, and MakeSheetCurrent has to re-point it at each switch.
    myCollider = BoxCollider2D(0, {BOX_WIDTH, BOX_HEIGHT}, &myCurrentSprite->myTransform, this);
    // Must be copied after the real box is built, or it would keep the placeholder's values.
    myColliderBackup = myCollider;
    // Without a transform the sphere keeps no shape, so it never hits.
    mySphereCollider = SphereCollider2D(NO_COLLISION_LAYER, 300.0f, nullptr, this);

    // Each scripted sequence keeps its own step, separate from myState, which only tells which
    // sequence is running.
    mySwordState = ScriptedStateSword::IdleW1;
    myBootsState = ScriptedStateBoots::PickUpBoots;
    myKnightState = ScriptedStateKnight::WalkW3;
    myMaxAirTime = 5.0f;
    myAirTime = 0.0f;
    myClipLocked = false;
    myIsCharging = false;
    myDeathEffectArmed = true;
    myStartPosition = start;
    // Until a checkpoint is saved, the checkpoint position is simply the start.
    myCheckpointPosition = start;
    myTouchedCheckpoint = 0;
    myFailJumpActive = false;
    myFailJumpLocked = false;
    myFailJumpStartTime = 0.0f;
    myTakeOffPosition = myPlayerPosition;
    myColliderDisabled = false;

    myRayDown = {0.0f, -1.0f, 0.0f};
    myRayRight = {1.0f, 0.0f, 0.0f};
    myRayLeft = {-1.0f, 0.0f, 0.0f};
    myRayUp = {0.0f, 1.0f, 0.0f};
    myWalkTargetSword1 = -760.0f;
    myWalkTargetSword2 = 400.0f;
    myWalkTargetKnight = 300.0f;
    // Measured from the box's centre, where the edge lies at 0.5 of the size: 0.35 puts a foot ray
    // 0.15 of the width inside the side edge, and 0.4 puts a side ray 0.1 of the height inside the
    // top or bottom.
    myFootRayOffset = {0.35f * myCollider.GetSize().x, 0.0f, 0.0f};
    mySideRayOffset = {0.0f, 0.4f * myCollider.GetSize().y, 0.0f};
    myFallDeathDirection = {0.0f, -1.0f};

    myCameraController.SetTargetY(myCurrentSprite->myTransform.GetTranslation().y, true);
    myLandEmitter = LoadEmitter("LandParticle.kvp");

    // A level start lies past the sword sequence.
    if (gSelectedLevel > 0)
    {
        // Overrides what was set above, so it has to stay after it: the jump is granted whatever
        // "canJump" says, and index 2 selects the sheet "sprite2".
        myTouchedCheckpoint = 1;
        myCanJump = true;
        SetSpriteSheet(2);
    }
    myCheckpointSavedTime = 0.0f;
    myCheckpointSavedDuration = 1.0f;
    myKnightIdleStart = 0.0f;
    myKnightIdleDelay = 5.0f;
    myKnightLongIdleDone = false;
    // A fresh run restarts the play-time count; a hardcore restart keeps it.
    if (gDeathCount <= 0)
    {
        gPlayTime = 0.0f;
    }

    if (GameServices::myCanvasRegistry != nullptr)
    {
        mySkipPromptCanvas.Load(Orv::StringRegistry::RegisterOrGetString("ScriptedEventSkipPrompt"),
                                *GameServices::myCanvasRegistry);
    }
    // Has to be looked up before the alpha is set below, because SetSkipPromptAlpha does nothing
    // while the pointer is null.
    mySkipPromptText = mySkipPromptCanvas.GetText("SkipPromptText");
    mySkipPromptFadeRate = 5.0f;
    SetSkipPromptAlpha(0.0f);
    mySkipWindow = 0.5f;
}

// Builds the table that drives much of the player's flow: looping clips have no callback, while
// most one-shot clips use theirs to unlock the player, start the next clip or advance a scripted
// sequence. The names are the keys for myAnimator.Play, so renaming one means changing its callers
// too.
std::vector<AnimatorClip> Player::BuildClips()
{
    using S = ScriptedStateSword;
    // Makes one callback per scripted step, with the step's value stored in it, so OnSwordClipEnd
    // is told which clip ended and need not work it out from the current state.
    auto sword = [this](S aState) { return [this, aState] { OnSwordClipEnd(aState); }; };
    // Shared by the three death clips, so the respawn waits until the death has been shown in
    // full.
    auto respawn = [this] { Respawn(); };
    const std::vector<int> walk = Frames({{9, 3}, {10, 3}, {11, 3}, {12, 3}, {13, 3}, {14, 3}});
    const std::vector<int> pickUp = Frames({{17, 5}, {18, 3}, {19, 3}, {20, 2}, {21, 15}});
    // Frame numbers count cells of whichever sheet is current. "Jumping" and "SliceDress" both
    // begin at 25 yet belong to different sheets, so the right sheet must be selected before a
    // clip is played.
    return {
        {"Idle", Frames({{1, 3}, {2, 3}, {3, 3}, {4, 3}}), true, nullptr},
        {"LongIdle", Frames({{5, 3}, {6, 3}, {7, 3}, {8, 3}}), true, nullptr},
        {"Walking", walk, true, nullptr},
        {"SquattingStart", Frames({{17, 3}, {18, 3}, {19, 3}, {20, 3}}), false, nullptr},
        {"CeilingBounce", Frames({{21, 1}, {22, 3}}), false, [this] { myClipLocked = false; }},
        {"WallBounce", Frames({{23, 1}, {24, 3}}), false, [this] { OnWallBounceEnd(); }},
        {"Jumping", Frames({{25, 3}, {26, 3}, {27, 3}, {28, 3}, {29, 3}, {30, 3}, {31, 3}}), true, nullptr},
        {"Falling", Frames({{33, 3}, {34, 3}, {35, 3}}), true, nullptr},
        {"Land", Frames({{36, 3}, {37, 3}}), false, [this] { OnLandEnd(); }},
        {"DeadFloor", Frames({{41, 3}, {42, 3}, {43, 3}, {44, 3}, {45, 3}, {46, 3}, {47, 3}}), false, respawn},
        {"DeadSides", Frames({{23, 1}, {24, 3}, {45, 3}, {46, 3}, {47, 3}}), false, respawn},
        {"DeadRoof", Frames({{21, 1}, {22, 3}, {45, 3}, {46, 3}, {47, 3}}), false, respawn},
        {"SquattingLoop", Frames({{20, 1}, {21, 1}, {22, 1}}), true, nullptr},
        {"FailJumpStart", Frames({{19, 2}, {25, 2}}), false, [this] { myAnimator.Play("FailJumpEnd"); }},
        {"FailJumpEnd", Frames({{26, 2}, {27, 2}, {28, 2}, {29, 2}, {30, 2}}), false, [this] { OnFailJumpEnd(); }},
        {"IdleW1", Frames({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}), false, sword(S::IdleW1)},
        {"Surprise", Frames({{41, 2}, {42, 3}, {43, 3}, {44, 3}, {45, 12}}), false, sword(S::Surprise)},
        {"LookUp", Frames({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 18}}), false, sword(S::LookUp)},
        {"LookDown", Frames({{9, 3}, {10, 3}, {11, 3}, {12, 12}}), false, sword(S::LookDown)},
        {"WalkW1", walk, false, sword(S::WalkW1)},
        {"FindSword", pickUp, false, sword(S::FindSword)},
        {"SliceDress",
         Frames({{25, 3}, {26, 3}, {27, 3}, {28, 3}, {29, 3}, {30, 3}, {31, 3}, {32, 7}, {33, 2}, {34, 2}, {35, 12}}),
         false, sword(S::SliceDress)},
        {"WalkW2", walk, false, sword(S::WalkW2)},
        {"ChargeJumpW2", Frames({{18, 2}, {19, 2}, {20, 6}}), false, sword(S::ChargeJumpW2)},
        {"JumpW2", Frames({{25, 3}, {26, 3}, {33, 3}, {34, 3}, {35, 3}, {36, 3}, {37, 3}}), false, nullptr},
        {"IdleW2", Frames({{1, 3}}), false, sword(S::IdleW2)},
        {"PickUpBoots", pickUp, false, [this] { OnPickUpBootsEnd(); }},
        {"PutOnBoots", Frames({{25, 2}, {26, 2}, {27, 2}, {28, 2}, {29, 12}, {30, 3}, {31, 12}}), false,
         [this] { FinishBootsEvent(); }},
        {"WalkW3", walk, true, nullptr},
        {"IdleW3", Frames({{1, 3}, {2, 3}, {3, 3}, {4, 3}}), true, nullptr},
        {"LongIdleW1", Frames({{5, 3}, {6, 3}, {7, 3}, {8, 3}}), false, [this] { OnLongIdleW1End(); }},
    };
}

// Writes the position into the current sheet's transform, which also moves the box that points at
// it. Before Init there is no sheet, and nothing is drawn.
void Player::Render()
{
    if (myCurrentSprite == nullptr)
    {
        return;
    }
    TintByHeight(*myCurrentSprite, myPlayerPosition.y);
    myCurrentSprite->myTransform.SetTranslation({myPlayerPosition.x, myPlayerPosition.y, 0.0f});
    // The sprite is passed explicitly because SetSpriteSheet changes the sheet without retargeting
    // the animator; the frame must land on the sheet that is queued next.
    myAnimator.ApplyFrame(myCurrentSprite);
    QueueWorldSprite(*myCurrentSpriteShared, myCurrentSprite);
    myDeathLineIndicator.Render();
    myLandEmitter.Render(false, false);
}

// Leaves the animator's own target as it was; only a call with aRetarget set moves it to the new
// sheet.
void Player::SetSpriteSheet(const int& aIndex)
{
    MakeSheetCurrent(aIndex, false);
}

// Switches sprite, shared data and both boxes together, so they cannot end up on different sheets.
// An index out of range changes nothing.
void Player::MakeSheetCurrent(int aIndex, bool aRetarget)
{
    if (aIndex < 0 || aIndex >= static_cast<int>(mySpriteSheets.size()))
    {
        return;
    }
    Orv::Sprite3DInstanceData* next = &mySpriteSheets[static_cast<size_t>(aIndex)];
    // The new sheet takes the drawn one's place at once, so the box does not jump back for a frame.
    if (myCurrentSprite != nullptr && next != myCurrentSprite)
    {
        next->myTransform.SetTranslation(myCurrentSprite->myTransform.GetTranslation());
    }
    myCurrentSprite = next;
    myCurrentSpriteShared = &mySpriteSheetShared[static_cast<size_t>(aIndex)];
    myCollider.SetTransform(&myCurrentSprite->myTransform);
    // The backup answers other behaviours while the main box is inert and is copied back at respawn: left on the
    // previous sheet it would stay behind where that sheet was last drawn.
    myColliderBackup.SetTransform(&myCurrentSprite->myTransform);
    if (aRetarget)
    {
        myAnimator.SetTarget(myCurrentSprite, &myCurrentSpriteShared->myColorTexture);
    }
}

// The distance of the current pointer from the start of the vector is the index: a pointer to the
// third sheet gives 2. Before Init the result is -1.
int Player::GetCurrentSheetIndex() const
{
    return myCurrentSprite != nullptr ? static_cast<int>(myCurrentSprite - mySpriteSheets.data()) : -1;
}

// A missing text reads as 0, the same as a fully faded prompt.
float Player::GetSkipPromptAlpha() const
{
    return mySkipPromptText != nullptr ? mySkipPromptText->myTint.a : 0.0f;
}

void Player::SetSkipPromptAlpha(float aAlpha)
{
    if (mySkipPromptText != nullptr)
    {
        mySkipPromptText->myTint.a = aAlpha;
    }
}

// The names returned for listed states are also clip names in BuildClips. States not listed, such
// as the three scripted ones, give "Unknown state", which names no clip.
std::string Player::StringifyState(PlayerState aState)
{
    switch (aState)
    {
    case PlayerState::Idle:
        return "Idle";
    case PlayerState::LongIdle:
        return "LongIdle";
    case PlayerState::Walking:
        return "Walking";
    case PlayerState::Jumping:
        return "Jumping";
    case PlayerState::Falling:
        return "Falling";
    case PlayerState::DeadFloor:
        return "DeadFloor";
    case PlayerState::DeadSides:
        return "DeadSides";
    case PlayerState::DeadRoof:
        return "DeadRoof";
    case PlayerState::SquattingStart:
        return "SquattingStart";
    default:
        return "Unknown state";
    }
}

// These are the states whose clips end in Respawn; a new kind of death needs an entry here as well
// as a clip with that callback.
bool Player::IsDeadState() const
{
    return myState == PlayerState::DeadFloor || myState == PlayerState::DeadSides ||
           myState == PlayerState::DeadRoof;
}

bool Player::IsScriptedState() const
{
    return myState == PlayerState::ScriptedEventsSword || myState == PlayerState::ScriptedEventsBoots ||
           myState == PlayerState::ScriptedEventsKnight;
}
