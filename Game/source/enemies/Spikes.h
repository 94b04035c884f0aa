// A deadly area of the level ("Spikes"): a box on layer 12 of its sprite's size and place. It draws nothing and
// does nothing per frame; the level art shows it, and the player dies on touching it.
#pragma once

#include "BehaviourBase.h"
#include "Collisions.h"

#include "vesk/drawers/SpriteData.h"

class Spikes : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;

    const BoxCollider2D& GetCollider() const { return myCollider; }

private:
    Orv::Sprite3DInstanceData mySprite;
    Orv::SpriteSharedData mySpriteShared;
    BoxCollider2D myCollider{NO_COLLISION_LAYER, {1.0f, 1.0f}, nullptr, this};
};
