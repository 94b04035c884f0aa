// The two upgrade pickups: the spike boots ("UpgradeSpikeBoots", layer 9) and the jump ("UpgradeJumpAbility",
// layer 8). Each is a 133 x 180 box on its sprite's place that removes itself after the first frame in which a
// player box touches it; what the upgrade does is the player's answer to the layer. They draw nothing.
#pragma once

#include "BehaviourBase.h"
#include "Collisions.h"

#include "vesk/drawers/SpriteData.h"

inline constexpr CollisionLayer JUMP_UPGRADE_LAYER = 8;
inline constexpr CollisionLayer BOOTS_UPGRADE_LAYER = 9;

class UpgradeSpikeBoots : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;

    const BoxCollider2D& GetCollider() const { return myCollider; }

private:
    BoxCollider2D myCollider{BOOTS_UPGRADE_LAYER, {1.0f, 1.0f}, nullptr, this};
    Orv::Sprite3DInstanceData mySprite;
    Orv::SpriteSharedData mySpriteShared;
};

class UpgradeJumpAbility : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;

    const BoxCollider2D& GetCollider() const { return myCollider; }

private:
    BoxCollider2D myCollider{JUMP_UPGRADE_LAYER, {1.0f, 1.0f}, nullptr, this};
    Orv::Sprite3DInstanceData mySprite;
    Orv::SpriteSharedData mySpriteShared;
};
