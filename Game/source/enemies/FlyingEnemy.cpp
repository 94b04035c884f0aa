// The flying enemy; see FlyingEnemy.h.
#include "FlyingEnemy.h"

#include "AudioManager.h"
#include "BehaviourRegistry.h"
#include "GameServices.h"
#include "WorldSprites.h"

#include <cmath>

namespace
{
constexpr int FLYING = 0;
constexpr int DYING = 1;
constexpr CollisionLayer LIVING_LAYER = 2;
constexpr int FRAMES_PER_SECOND = 24;
const Orv::Vector2<int> FRAME_SIZE{256, 128};
// The bob runs one cosine period over the 24 positions of "FlyingIdle" (not quite 2 pi: the authored constant).
constexpr float BOB_PERIOD_POSITIONS = 23.0f;
constexpr float BOB_TURN = 6.283184f;
} // namespace

REGISTER_BEHAVIOUR_ROW(5, FlyingEnemy);

// The order matters here: the box takes its size and transform pointer from mySprite, and the
// animator points at mySprite and its texture, so the sprite has to be loaded before either is
// built.
void FlyingEnemy::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                       std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    myFlySpeed = GetProperty<float>("FlySpeed");
    myBobAmplitude = 20.0f;
    myRange = GetProperty<float>("Range");
    // Keeps the wings silent for the first second after Init.
    myWingsSoundTime = GameServices::GetTotalTime() + 1.0f;
    myPatrolOffset = 0.0f;

    myRightDirection = GetProperty<bool>("Right Direction");
    myDirection = myRightDirection ? 1.0f : -1.0f;
    myIsStatic = GetProperty<bool>("IsStatic");

    if (mySceneObject != nullptr)
    {
        myHomePosition = mySceneObject->translation;
    }
    myCurrentPosition = myHomePosition;

    // Starting at true means the first update of an active flyer sees no rising edge; it needs
    // none, because the living box is built below.
    myIsActive = true;
    myWasActive = false;
    myDeathSoundArmed = true;

    mySprite = GetSpriteInstanceData("sprite");
    mySpriteShared = GetSpriteSharedData("sprite");
    myCollider = MakeLivingCollider();

    std::vector<AnimatorClip> clips = {
        AnimatorClip("FlyingIdle", {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2}, true,
                     nullptr),
        AnimatorClip("Dying", {9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15}, false,
                     [this] {
                         // Runs from inside myAnimator.Update when "Dying" has played to its end,
                         // so the flyer stays active and visible for the whole clip.
                         SetActive(false);
                         SetDead(true);
                         // Also this frame's copy of the flag: a flyer revived before its next update must
                         // still see the rising edge, or it would fly on with its switched-off box.
                         myIsActive = false;
                         // myPlayedState still holds DYING, so the first update after a revival
                         // sees a difference and starts "FlyingIdle" again.
                         myState = FLYING;
                     }),
    };
    myAnimator = Animator(&mySprite, &mySpriteShared.myColorTexture, FRAMES_PER_SECOND, FRAME_SIZE, std::move(clips));
}

// The size follows the loaded sprite: a sprite of 256 x 128 gets a box of 128 x 96.
BoxCollider2D FlyingEnemy::MakeLivingCollider()
{
    return BoxCollider2D(LIVING_LAYER, {0.5f * mySprite.mySize.x, 0.75f * mySprite.mySize.y}, &mySprite.myTransform,
                         this);
}

void FlyingEnemy::Update()
{
    // A stomp only requests the switch, so the box stays on its layer for the rest of that frame
    // and others updating later still find it. This must come before the revival check below: a
    // request left over from the dying clip would otherwise replace the fresh living box.
    if (myColliderOffPending)
    {
        myCollider = BoxCollider2D(NO_COLLISION_LAYER, mySprite.mySize, &mySprite.myTransform, this);
        myColliderOffPending = false;
    }

    myWasActive = myIsActive;
    myIsActive = IsActive();
    if (myIsActive && !myWasActive)
    {
        // A revival restores state, sound and box, but not the patrol: offset and direction carry
        // on from where the flyer died.
        myState = FLYING;
        myDeathSoundArmed = true;
        myCollider = MakeLivingCollider();
    }
    if (!myIsActive)
    {
        return;
    }

    AudioManager* audio = AudioManager::GetInstance();
    if (GameServices::GetTotalTime() > myWingsSoundTime && !audio->IsPlaying(SOUND_WINGS) && myState != DYING)
    {
        audio->Play(SOUND_WINGS, false);
    }

    // Rebuilt from the home point on each update, with the patrol offset and the bob added below.
    // A dying flyer gets no bob, so it sits at home height.
    myCurrentPosition = myHomePosition;
    if (!myIsStatic && myState != DYING)
    {
        myPatrolOffset += myFlySpeed * myDirection * GameServices::GetDeltaTime();
        // The direction is set, not flipped, because the offset can overshoot by more than the
        // next step wins back. With a range of 100, an offset of 103 and a step of 2, the next
        // update is still outside at 101; a flip would send the flyer outwards again.
        if (myPatrolOffset > myRange)
        {
            myDirection = -1.0f;
        }
        else if (myPatrolOffset < -myRange)
        {
            myDirection = 1.0f;
        }
    }

    // Comes after the patrol step, so a wall overrides the turn chosen by the range, and the new
    // direction counts from the next update.
    for (const int layer : {0, 1, STATIC_COLLISION_LAYER})
    {
        CheckCollision(layer);
    }

    if (myState != myPlayedState)
    {
        myAnimator.Play(myState == FLYING ? "FlyingIdle" : myState == DYING ? "Dying" : "Unknown state");
        myPlayedState = myState;
    }
    myAnimator.Update();

    if (myState != DYING)
    {
        const float position = static_cast<float>(myAnimator.GetCurrentFrame());
        // At position 1 the cosine is 1 and the flyer is 20 units below home; at position 12 it is
        // about -0.99, nearly 20 above; position 24 is back at the bottom, so the loop closes
        // without a jump.
        myCurrentPosition.y =
            myHomePosition.y - std::cos((position - 1.0f) / BOB_PERIOD_POSITIONS * BOB_TURN) * myBobAmplitude;
    }
    myCurrentPosition.x = myHomePosition.x + myPatrolOffset;
}

void FlyingEnemy::CheckCollision(int aLayer)
{
    CollisionResult result;
    if (myCollider.CheckCollisionWithLayer(aLayer, result) &&
        (aLayer == 0 || aLayer == 1 || aLayer == STATIC_COLLISION_LAYER))
    {
        OnCollision(aLayer, result);
    }
}

void FlyingEnemy::OnCollision(int aLayer, CollisionResult aResult)
{
    // The direction points from the flyer towards what it touched.
    if (aLayer == 1)
    {
        // A booted player that is not below the flyer stomps it.
        if (aResult.direction.y >= 0.0f)
        {
            myColliderOffPending = true;
            myState = DYING;
            // The switched-off box still asks the layers, so a player who stays in contact can get
            // here again while the clip runs; the flag keeps the sound to one per death.
            if (myDeathSoundArmed)
            {
                AudioManager::GetInstance()->PlayOneShot(SOUND_FLYING_ENEMY_DEAD);
                myDeathSoundArmed = false;
            }
        }
    }
    else if (aLayer == STATIC_COLLISION_LAYER)
    {
        // Turns away from the wall.
        if (aResult.direction.x < 0.0f)
        {
            myDirection = 1.0f;
        }
        else if (aResult.direction.x > 0.0f)
        {
            myDirection = -1.0f;
        }
    }
    // Layer 0: the player dies of it; nothing changes on the flyer's side.
}

void FlyingEnemy::Render()
{
    if (!IsActive())
    {
        return;
    }
    // Takes the object's own height instead of the bobbing one, so the tint does not waver with
    // the wings.
    TintByHeight(mySprite, mySceneObject != nullptr ? mySceneObject->translation.y : myHomePosition.y);
    mySprite.myTransform.SetTranslation(myCurrentPosition);
    myAnimator.ApplyFrame();
    QueueWorldSprite(mySpriteShared, &mySprite);
}
