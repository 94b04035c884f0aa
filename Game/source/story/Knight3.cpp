// The last knight's walk; see Knight3.h.
#include "Knight3.h"

#include "Animator.h"
#include "AudioManager.h"
#include "BehaviourRegistry.h"
#include "GameServices.h"
#include "NpcBehaviour.h"
#include "SoundIds.h"

#include "vesk/drawers/SpriteData.h"

// Moves another behaviour's sprite: StartWalk borrows the NPC's animator and sprite, and Update
// shifts that sprite left until it has passed the stop. The NPC's scripted flag is held for the
// whole walk, so its dialogue cannot replace the walk clip.
REGISTER_BEHAVIOUR_ROW(37, Knight3);

namespace
{
constexpr float WALK_SPEED = 200.0f;
constexpr float WALK_STOP_X = 614.802f;
} // namespace

void Knight3::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                   std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    // Done is the resting state, so IsDone is also true before the walk has begun.
    myIsDone = true;
}

void Knight3::StartWalk()
{
    myNpc = NpcBehaviour::FindNpc("NpcShitKnight");
    if (myNpc == nullptr)
    {
        return;
    }
    myNpcAnimator = myNpc->GetAnimator();
    myNpcSprite = myNpc->GetSpriteInstance();
    myNpc->SetScriptedAnimation(true);
    // Each frame number stands three times in a row, which shows each picture three times as long
    // at the animator's frame rate.
    myNpcAnimator->AddClip(AnimatorClip(
        "Walk", {9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14}, true, nullptr));
    myNpcAnimator->Play("Walk");
    myStopX = WALK_STOP_X;
    mySpeed = WALK_SPEED;
    myIsDone = false;
    AudioManager::GetInstance()->Play(SOUND_HORSE, false);
    AudioManager::GetInstance()->Play(SOUND_FINAL_KNIGHT, false);
}

void Knight3::Update()
{
    if (myIsDone || myNpcSprite == nullptr)
    {
        return;
    }
    // One step per update: a loop would jump the knight to the spot at once, or never end at a frame time of 0.
    Orv::Vector3<float> position = myNpcSprite->myTransform.GetTranslation();
    // The last step may pass the stop: at 0.02 s a step is 4 units, so 615 becomes 611 and the
    // next update ends the walk.
    if (position.x >= myStopX)
    {
        position.x -= GameServices::GetDeltaTime() * mySpeed;
        myNpcSprite->myTransform.SetTranslation(position);
        return;
    }
    myIsDone = true;
    // The scripted flag is lowered so that the NPC's dialogue may switch clips again.
    myNpc->SetScriptedAnimation(false);
    myNpcAnimator->Play("Idle");
}
