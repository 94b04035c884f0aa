// The sword knight; see Knight.h.
#include "Knight.h"

#include "BehaviourRegistry.h"
#include "PlayerContact.h"

// Swaps the knight's picture on the first touch; myHasSwapped is checked before the contact test,
// so later touches neither test the box nor swap again.
REGISTER_BEHAVIOUR_ROW(16, Knight);

void Knight::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                  std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    InitProp(aProperties, std::move(aSceneObject), "SpriteWithSword", "SpriteWithoutSword", NO_COLLISION_LAYER,
             {170.0f, 100.0f});
}

void Knight::Update()
{
    if (!myHasSwapped && TouchesPlayer(myCollider))
    {
        Swap();
    }
}
