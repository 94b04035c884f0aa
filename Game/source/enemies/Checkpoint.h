// A breakable marker the player saves at by touching it in the air. It publishes the start positions of the
// selectable levels, breaks once with an animation, a burst of shards and a sound, and can be limited to
// hardcore play. The player finds it with rays on layer 11 and calls Break on the one it saved at.
#pragma once

#include "Animator.h"
#include "BehaviourBase.h"
#include "Collisions.h"

#include "vesk/drawers/SpriteData.h"
#include "vesk/particles/ParticleEmitter.h"

class Checkpoint : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;

    // Final: the first call plays the sound, the break clip and the burst, and switches the box off so rays no
    // longer find it; later calls do nothing.
    void Break();

    bool IsBroken() const { return myIsBroken; }
    // Drawn and updated: outside hardcore play, or a checkpoint marked for it.
    bool IsLive() const;
    const BoxCollider2D& GetCollider() const { return myCollider; }
    const Animator& GetAnimator() const { return myAnimator; }
    const Orv::ParticleEmitter& GetBreakEmitter() const { return myBreakEmitter; }
    const Orv::Sprite3DInstanceData& GetSprite() const { return mySprite; }

private:
    // Without a transform the placeholder has no extent, so it never hits, rays included.
    BoxCollider2D myCollider{11, {1.0f, 1.0f}, nullptr, nullptr};
    Orv::Sprite3DInstanceData mySprite;
    Orv::SpriteSharedData mySpriteShared;
    Animator myAnimator;
    bool myIsBroken = false;
    bool myBreakSoundArmed = true;
    bool myIsHardcoreCheckpoint = false;
    // Assigned once in Init: queued sprite entries point into its instances.
    Orv::ParticleEmitter myBreakEmitter;
};
