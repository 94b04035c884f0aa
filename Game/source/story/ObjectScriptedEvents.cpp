// The sword trigger; see ObjectScriptedEvents.h.
#include "ObjectScriptedEvents.h"

#include "BehaviourRegistry.h"
#include "GameServices.h"
#include "PlayerContact.h"
#include "StoryTimes.h"

REGISTER_BEHAVIOUR_ROW(8, ObjectScriptedEvents);

namespace
{
constexpr CollisionLayer SWORD_LAYER = 5;
} // namespace

void ObjectScriptedEvents::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                                std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    InitTrigger(aProperties, std::move(aSceneObject), "SpriteScriptedEvents", SWORD_LAYER, 1.0f);
}

void ObjectScriptedEvents::Update()
{
    // The scene handler removes it after this pass, so the player's own test this frame still finds it.
    if (GameServices::GetTotalTime() > TRIGGER_ARMING_TIME && TouchesPlayer(myCollider))
    {
        Destroy();
    }
}
