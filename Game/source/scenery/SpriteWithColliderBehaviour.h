// A level collision tile ("SpriteCollider"): a sprite with a static layer-4 box of the sprite's size at its
// place. It is drawn only while the tiles render mode (F1) is on.
#pragma once

#include "BehaviourBase.h"
#include "Collisions.h"

#include "vesk/drawers/SpriteData.h"

class SpriteWithColliderBehaviour : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Render() override;

    const BoxCollider2D& GetCollider() const { return myCollider; }
    const Orv::Sprite3DInstanceData& GetSprite() const { return mySpriteInstance; }

private:
    Orv::Sprite3DInstanceData mySpriteInstance;
    Orv::SpriteSharedData mySpriteSharedData;
    // A collider's list is chosen when it is constructed: the placeholder is built on the static layer already,
    // or the tile would never join the level.
    BoxCollider2D myCollider{STATIC_COLLISION_LAYER, {1.0f, 1.0f}, nullptr, this};
};
