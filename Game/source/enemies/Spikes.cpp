// Spikes; see Spikes.h.
#include "Spikes.h"

#include "BehaviourRegistry.h"

namespace
{
constexpr CollisionLayer SPIKES_LAYER = 12;
}

REGISTER_BEHAVIOUR_ROW(18, Spikes);

void Spikes::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties, std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    mySprite = GetSpriteInstanceData("SpikeSprite");
    mySpriteShared = GetSpriteSharedData("SpikeSprite");
    // Centred on the object's position whatever the sprite's pivot and the object's scale.
    myCollider = BoxCollider2D(SPIKES_LAYER, mySprite.mySize, &mySprite.myTransform, this);
}
