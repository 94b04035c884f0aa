// The second knight's bounce pad on layer 14, invisible: every frame the player touches it, the knight NPC
// "NpcKnight" cries out and plays its hit clip, then goes back to idle.
#pragma once

#include "SpriteTrigger.h"

class Animator;
class NpcBehaviour;

class Knight2 : public SpriteTrigger
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;

    // The reaction to a touch; without the NPC nothing happens, and it is looked for again on the next touch.
    void CheckCollisionWithPlayer();

private:
    NpcBehaviour* myNpc = nullptr;
    Animator* myNpcAnimator = nullptr;
    // The hit clip is added once: play by name takes the first clip of a name anyway.
    bool myHasAddedHitClip = false;
};
