// The gate trigger; see ObjectScriptedEvent3.h.
#include "ObjectScriptedEvent3.h"

#include "BehaviourRegistry.h"
#include "Gate.h"
#include "GameServices.h"
#include "PlayerContact.h"
#include "SceneHandler.h"
#include "StoryTimes.h"

REGISTER_BEHAVIOUR_ROW(23, ObjectScriptedEvent3);

namespace
{
constexpr CollisionLayer GATE_TRIGGER_LAYER = 7;
} // namespace

void ObjectScriptedEvent3::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                                std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    InitTrigger(aProperties, std::move(aSceneObject), "SpriteScriptedEvents3", GATE_TRIGGER_LAYER, 1.0f);
    myIsArmed = true;
}

void ObjectScriptedEvent3::Update()
{
    // Once fired it only waits for removal: a player still inside must not open the gate a second time.
    if (!myIsArmed)
    {
        Destroy();
        return;
    }
    if (GameServices::GetTotalTime() > TRIGGER_ARMING_TIME && TouchesPlayer(myCollider))
    {
        Gate* gate = GameServices::mySceneHandler != nullptr ? GameServices::mySceneHandler->FindFirst<Gate>() : nullptr;
        if (gate != nullptr)
        {
            gate->Open();
        }
        myIsArmed = false;
    }
}
