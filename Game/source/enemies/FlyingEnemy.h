// The flying enemy ("Flyer"): patrols left and right within a range of its home point, bobs in step with its
// wing clip, turns at walls, kills the player on contact and dies when a booted player lands on it. A dead
// flyer comes back when the scene handler revives it (the player died before saving a checkpoint).
#pragma once

#include "Animator.h"
#include "BehaviourBase.h"
#include "Collisions.h"

#include "vesk/Math/Vector.h"
#include "vesk/drawers/SpriteData.h"

class FlyingEnemy : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;

    // The collider's first hit on aLayer; layers 0, 1 and 4 are answered by OnCollision.
    void CheckCollision(int aLayer);
    void OnCollision(int aLayer, CollisionResult aResult);

    // 0 flying, 1 dying.
    int GetState() const { return myState; }
    float GetPatrolOffset() const { return myPatrolOffset; }
    float GetDirection() const { return myDirection; }
    const Orv::Vector3<float>& GetCurrentPosition() const { return myCurrentPosition; }
    const BoxCollider2D& GetCollider() const { return myCollider; }
    const Animator& GetAnimator() const { return myAnimator; }
    const Orv::Sprite3DInstanceData& GetSprite() const { return mySprite; }

private:
    // The box the living flyer kills with: half the sprite's width, three quarters of its height.
    BoxCollider2D MakeLivingCollider();

    BoxCollider2D myCollider{2, {1.0f, 1.0f}, nullptr, this};
    Orv::Vector3<float> myHomePosition{0.0f, 0.0f, 0.0f};
    Orv::Vector3<float> myCurrentPosition{0.0f, 0.0f, 0.0f};
    float myDirection = 0.0f;
    float myPatrolOffset = 0.0f;
    bool myColliderOffPending = false;
    float myFlySpeed = 0.0f;
    float myRange = 0.0f;
    float myBobAmplitude = 0.0f;
    float myWingsSoundTime = 0.0f;
    Orv::Sprite3DInstanceData mySprite;
    Orv::SpriteSharedData mySpriteShared;
    Animator myAnimator;
    int myState = 0;
    // 1 at construction, so the first update plays "FlyingIdle".
    int myPlayedState = 1;
    bool myIsStatic = false;
    bool myIsActive = true;
    bool myWasActive = false;
    bool myRightDirection = false;
    bool myDeathSoundArmed = true;
};
