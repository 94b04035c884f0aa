// An invisible trigger: a box placed and sized by one sprite property, never drawn. The base of the story's
// single-box triggers.
#pragma once

#include "BehaviourBase.h"
#include "Collisions.h"

#include "vesk/drawers/SpriteData.h"

#include <string>

class SpriteTrigger : public BehaviourBase
{
public:
    const BoxCollider2D& GetCollider() const { return myCollider; }

protected:
    // Base Init, the sprite of that property, and the box of that layer, of the sprite's size times aSizeScale,
    // on the sprite's transform.
    void InitTrigger(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                     std::shared_ptr<Orv::SceneObject> aSceneObject, const std::string& aSpriteProperty,
                     CollisionLayer aLayer, float aSizeScale);

    BoxCollider2D myCollider{NO_COLLISION_LAYER, {0.0f, 0.0f}, nullptr, this};
    Orv::Sprite3DInstanceData mySpriteInstance;
    Orv::SpriteSharedData mySpriteSharedData;
};
