// A crumbling old platform ("OldPlatformJuice"): the first time the player touches its trigger, a dust and a
// rock emitter burst, the camera shakes and the falling-rocks sound plays. Once per scene load.
#pragma once

#include "BehaviourBase.h"
#include "Collisions.h"

#include "vesk/Math/Matrix4x4.h"
#include "vesk/particles/ParticleEmitter.h"

class OldPlatformJuice : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;

    bool HasTriggered() const { return myHasTriggered; }
    const Orv::ParticleEmitter& GetDustEmitter() const { return myDustEmitter; }
    const Orv::ParticleEmitter& GetRockEmitter() const { return myRockEmitter; }
    const BoxCollider2D& GetCollider() const { return myCollider; }

private:
    Orv::ParticleEmitter myDustEmitter;
    Orv::ParticleEmitter myRockEmitter;
    BoxCollider2D myCollider{NO_COLLISION_LAYER, {1.0f, 1.0f}, nullptr, this};
    Orv::Vector3<float> myRockSpawnOffset{0.0f, 0.0f, 0.0f};
    Orv::Vector2<float> myTriggerSize{0.0f, 0.0f};
    Orv::Matrix4x4 myTransform;
    bool myHasTriggered = false;
};
