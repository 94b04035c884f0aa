// The prince trigger; see ColliderObjectGateAndPrince.h.
#include "ColliderObjectGateAndPrince.h"

#include "BehaviourRegistry.h"
#include "PlayerContact.h"

#include <iostream>

// Turns contact with the player into a global flag that other code reads through HasCollided,
// without needing a pointer to the trigger.
REGISTER_BEHAVIOUR_ROW(32, ColliderObjectGateAndPrince);

bool gGatePrinceTriggered = false;

void ColliderObjectGateAndPrince::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                                       std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    InitTrigger(aProperties, std::move(aSceneObject), "SpriteObject", NO_COLLISION_LAYER, 1.0f);
    // The global outlives the scene, so a reload would otherwise start with the flag still raised.
    gGatePrinceTriggered = false;
}

void ColliderObjectGateAndPrince::Update()
{
    if (TouchesPlayer(myCollider))
    {
        std::cout << "HAS COLLIDED WITH PLAYER" << std::endl;
        gGatePrinceTriggered = true;
    }
}
