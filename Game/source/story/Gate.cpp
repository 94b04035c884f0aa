// The gate; see Gate.h.
#include "Gate.h"

#include "AudioManager.h"
#include "BehaviourRegistry.h"
#include "GameServices.h"
#include "Knight3.h"
#include "SceneHandler.h"
#include "SoundIds.h"

// Slides the gate's current sprite down after Open and, at a fixed height, starts the walk of the
// scene's Knight3. Open only raises a flag and plays the sound; Update does the moving and lowers
// the flag again, so the knight is started once per opening.
REGISTER_BEHAVIOUR_ROW(24, Gate);

namespace
{
// The level height at which the open gate no longer blocks the knight; the slide itself never ends.
constexpr float GATE_OPEN_HEIGHT = -24208.791f;
} // namespace

void Gate::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties, std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    InitProp(aProperties, std::move(aSceneObject), "SpriteGate", "SpriteGate2", NO_COLLISION_LAYER, {100.0f, 100.0f});
    myOpenSpeed = 0.25f;
    // The resting place is kept as the fixed reference; Update subtracts the sprite's height from
    // it to get the bottom of the slide.
    myTargetPosition = mySprites[0].myTransform.GetTranslation();
}

void Gate::Open()
{
    myIsOpening = true;
    AudioManager::GetInstance()->Play(SOUND_GATE, false);
}

void Gate::Update()
{
    if (!myIsOpening)
    {
        return;
    }
    const float k = GameServices::GetDeltaTime() * myOpenSpeed;
    Orv::Vector3<float> position = myCurrentSprite->myTransform.GetTranslation();
    const float height = myCurrentSprite->mySize.y;
    position.x += (myTargetPosition.x - position.x) * k;
    // Each frame covers a share of what is left, so the gate slows down: at 0.02 s, k is 0.005,
    // and 400 units to go give a step of 2.
    position.y += (myTargetPosition.y - height - position.y) * k;
    position.z += (myTargetPosition.z - position.z) * k;
    myCurrentSprite->myTransform.SetTranslation(position);
    if (position.y <= GATE_OPEN_HEIGHT)
    {
        Knight3* knight =
            GameServices::mySceneHandler != nullptr ? GameServices::mySceneHandler->FindFirst<Knight3>() : nullptr;
        if (knight != nullptr)
        {
            knight->StartWalk();
        }
        myIsOpening = false;
    }
}
