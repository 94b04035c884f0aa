// The spitting enemy ("Spitter"): stands still watching a box-shaped vicinity; when the player enters it, it
// charges, spits one projectile horizontally to its facing side, rests and returns to idle. At most one of its
// projectiles is in flight at a time.
#pragma once

#include "Animator.h"
#include "BehaviourBase.h"
#include "Collisions.h"
#include "Projectile.h"

#include "vesk/Math/Matrix4x4.h"
#include "vesk/Math/Vector.h"
#include "vesk/drawers/SpriteData.h"

#include <memory>

class SpittingEnemy : public BehaviourBase
{
public:
    enum State
    {
        Idle = 0,
        Charge = 1,
        Spitting = 2,
        Rest = 3,
    };

    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;

    int GetState() const { return myState; }
    bool IsPlayerInVicinity() const { return myPlayerInVicinity; }
    // Null before Init.
    const Projectile* GetProjectile() const { return myProjectile.get(); }
    const BoxCollider2D& GetVicinityCollider() const { return myVicinityCollider; }
    const Orv::Sprite3DInstanceData& GetSprite() const { return mySprite; }
    const Animator& GetAnimator() const { return myAnimator; }

private:
    Orv::Sprite3DInstanceData mySprite;
    Orv::SpriteSharedData mySpriteShared;
    Orv::Sprite3DInstanceData myProjectileSprite;
    Orv::SpriteSharedData myProjectileSpriteShared;
    int myState = Idle;
    int myPlayedState = 4;
    Orv::Matrix4x4 myVicinityTransform;
    // Layer 15: the spitter asks, nothing asks for it.
    BoxCollider2D myVicinityCollider{NO_COLLISION_LAYER, {1.0f, 1.0f}, nullptr, this};
    Orv::Vector2<float> myDirection{0.0f, 0.0f};
    Orv::Vector2<float> myPosition{0.0f, 0.0f};
    Orv::Vector2<float> myVicinitySize{0.0f, 0.0f};
    Orv::Vector3<float> myVicinityPosition{0.0f, 0.0f, 0.0f};
    Animator myAnimator;
    std::unique_ptr<Projectile> myProjectile;
    float myProjectileSpeed = 0.0f;
    bool myIsRight = false;
    bool myHasSpat = false;
    bool myPlayerInVicinity = false;
};
