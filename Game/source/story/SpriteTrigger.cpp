// Invisible triggers; see SpriteTrigger.h.
#include "SpriteTrigger.h"

// Turns a sprite property into a trigger box. The sprite is loaded first because the box takes its
// size and its transform's address from it; a 2 by 3 sprite at scale 0.5 gives 1 by 1.5.
void SpriteTrigger::InitTrigger(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                                std::shared_ptr<Orv::SceneObject> aSceneObject, const std::string& aSpriteProperty,
                                CollisionLayer aLayer, float aSizeScale)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    mySpriteInstance = GetSpriteInstanceData(aSpriteProperty);
    mySpriteSharedData = GetSpriteSharedData(aSpriteProperty);
    const Orv::Vector2<float> size{mySpriteInstance.mySize.x * aSizeScale, mySpriteInstance.mySize.y * aSizeScale};
    myCollider = BoxCollider2D(aLayer, size, &mySpriteInstance.myTransform, this);
}
