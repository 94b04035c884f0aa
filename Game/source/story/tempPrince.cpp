// The prince; see tempPrince.h.
#include "tempPrince.h"

#include "BehaviourRegistry.h"
#include "ColliderObjectGateAndPrince.h"
#include "GameServices.h"
#include "NpcBehaviour.h"
#include "WorldSprites.h"

// Plays a short timed entrance. Update waits for the shared collision flag, notes the time, lets
// the delay pass, then walks the sprite left until it reaches the stop line and enables an NPC.
// Render depends on the position and done flag that Update leaves behind.
REGISTER_BEHAVIOUR_ROW(33, tempPrince);

namespace
{
constexpr int PRINCE_FPS = 24;
constexpr int PRINCE_CELL_SIZE = 256;
// Per update, not per second.
constexpr float PRINCE_STEP = 5.0f;
} // namespace

void tempPrince::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                      std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    mySpriteInstance = GetSpriteInstanceData("SpritePrince");
    mySpriteSharedData = GetSpriteSharedData("SpritePrince");
    // Each cell is listed three times to hold it for three animation frames, an eighth of a second
    // at 24 a second.
    std::vector<AnimatorClip> clips;
    clips.emplace_back("Idle", std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3}, true, nullptr);
    clips.emplace_back("Walk", std::vector<int>{9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14},
                       true, nullptr);
    clips.emplace_back("Talk", std::vector<int>{5, 5, 5, 6, 6, 6, 7, 7, 7}, true, nullptr);
    myAnimator = Animator(&mySpriteInstance, &mySpriteSharedData.myColorTexture, PRINCE_FPS, PRINCE_CELL_SIZE,
                          std::move(clips));
    myStopX = 302.0f;
    myAnimator.Play("Idle");
    myStartTime = 0.0f;
    myDelay = 3.0f;
    myHasStarted = false;
    myIsDone = false;
    myShowBelowX = 1650.0f;
}

void tempPrince::Update()
{
    if (!ColliderObjectGateAndPrince::HasCollided())
    {
        return;
    }
    if (!myHasStarted)
    {
        // Taken once, since renewing it on each update would keep the delay from ever running out.
        myStartTime = GameServices::GetTotalTime();
        myHasStarted = true;
    }
    if (!(GameServices::GetTotalTime() > myStartTime + myDelay))
    {
        return;
    }
    Orv::Vector3<float> position = mySpriteInstance.myTransform.GetTranslation();
    // The last step can overshoot by less than one step: from 310 he goes to 305, then 300, and
    // stops there.
    if (position.x > myStopX)
    {
        // The step is not scaled by time, so a paused game (time scale 0) would still move him.
        if (GameServices::GetDeltaTime() == 0.0f)
        {
            return;
        }
        position.x -= PRINCE_STEP;
        mySpriteInstance.myTransform.SetTranslation(position);
        myAnimator.Play("Walk");
        myAnimator.Update();
        return;
    }
    myAnimator.Play("Idle");
    myAnimator.Update();
    myIsDone = true;
    // This runs on every update after arrival, so disabling this NPC elsewhere lasts only until
    // the next one.
    if (NpcBehaviour* knight = NpcBehaviour::FindNpc("NpcShitKnight"))
    {
        knight->SetDisabled(false);
    }
}

void tempPrince::Render()
{
    if (mySpriteInstance.myTransform.GetTranslation().x >= myShowBelowX || myIsDone)
    {
        return;
    }
    myAnimator.ApplyFrame(&mySpriteInstance);
    QueueWorldSprite(mySpriteSharedData, &mySpriteInstance);
}
