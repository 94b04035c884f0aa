// The upgrade pickups; see UpgradePickups.h.
#include "UpgradePickups.h"

#include "BehaviourRegistry.h"

namespace
{
const Orv::Vector2<float> PICKUP_SIZE{133.0f, 180.0f};

void InitPickup(BehaviourBase& aPickup, CollisionLayer aLayer, BoxCollider2D& aCollider,
                Orv::Sprite3DInstanceData& aSprite, Orv::SpriteSharedData& aShared)
{
    aSprite = aPickup.GetSpriteInstanceData("Sprite");
    aShared = aPickup.GetSpriteSharedData("Sprite");
    aCollider = BoxCollider2D(aLayer, PICKUP_SIZE, &aSprite.myTransform, &aPickup);
}

// Any player box takes the pickup, the inert one of a dead or disabled player included. It stays in the scene
// until the end of this update pass, so the player finds it this frame whether it updates before or after.
void UpdatePickup(BehaviourBase& aPickup, BoxCollider2D& aCollider)
{
    CollisionResult result;
    if (aCollider.CheckCollisionWithLayer(0, result) || aCollider.CheckCollisionWithLayer(1, result))
    {
        aPickup.Destroy();
    }
}
} // namespace

REGISTER_BEHAVIOUR_ROW(10, UpgradeSpikeBoots);
REGISTER_BEHAVIOUR_ROW(11, UpgradeJumpAbility);

void UpgradeSpikeBoots::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                             std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    InitPickup(*this, BOOTS_UPGRADE_LAYER, myCollider, mySprite, mySpriteShared);
}

void UpgradeSpikeBoots::Update()
{
    UpdatePickup(*this, myCollider);
}

void UpgradeJumpAbility::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                              std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    InitPickup(*this, JUMP_UPGRADE_LAYER, myCollider, mySprite, mySpriteShared);
}

void UpgradeJumpAbility::Update()
{
    UpdatePickup(*this, myCollider);
}
