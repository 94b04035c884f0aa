// The last knight's walk: once the gate is down, the NPC "NpcShitKnight" walks left to a fixed spot with its
// walk clip and sounds, then idles. It has no sprite or box of its own.
#pragma once

#include "BehaviourBase.h"

class Animator;
class NpcBehaviour;

namespace Orv
{
struct Sprite3DInstanceData;
}

class Knight3 : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;

    // Nothing happens without the NPC.
    void StartWalk();
    bool IsDone() const { return myIsDone; }

private:
    float mySpeed = 0.0f;
    float myStopX = 0.0f;
    NpcBehaviour* myNpc = nullptr;
    Animator* myNpcAnimator = nullptr;
    Orv::Sprite3DInstanceData* myNpcSprite = nullptr;
    bool myIsDone = true;
};
