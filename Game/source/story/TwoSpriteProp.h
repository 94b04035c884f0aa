// A prop with two pictures and one box: it draws the current picture and can switch for good to the second.
// The knight, the boots prop and the gate are built this way.
#pragma once

#include "BehaviourBase.h"
#include "Collisions.h"

#include "vesk/drawers/SpriteData.h"

#include <string>
#include <vector>

class TwoSpriteProp : public BehaviourBase
{
public:
    // Draws the current picture; the colour is the sprite asset's.
    void Render() override;

    const Orv::Sprite3DInstanceData* GetCurrentSprite() const { return myCurrentSprite; }
    bool HasSwapped() const { return myHasSwapped; }
    const BoxCollider2D& GetCollider() const { return myCollider; }

protected:
    // Both pictures from their sprite properties (pivot y 0.575 on each), the first one current, and the box of
    // that layer and size on the first picture's transform.
    void InitProp(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                  std::shared_ptr<Orv::SceneObject> aSceneObject, const std::string& aFirst,
                  const std::string& aSecond, CollisionLayer aLayer, Orv::Vector2<float> aColliderSize);
    // Shows the second picture from now on.
    void Swap();

    std::vector<Orv::Sprite3DInstanceData> mySprites;
    std::vector<Orv::SpriteSharedData> mySpriteDatas;
    Orv::Sprite3DInstanceData* myCurrentSprite = nullptr;
    Orv::SpriteSharedData* myCurrentSpriteData = nullptr;
    bool myHasSwapped = false;
    BoxCollider2D myCollider{NO_COLLISION_LAYER, {0.0f, 0.0f}, nullptr, this};
};
