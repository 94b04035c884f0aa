// The prince: three seconds after the prince trigger he walks in from the right, five units per update, and
// where he stops he vanishes and the NPC "NpcShitKnight" appears in his place.
#pragma once

#include "Animator.h"
#include "BehaviourBase.h"

#include "vesk/drawers/SpriteData.h"

class tempPrince : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    // Drawn only on screen (left of the show line) and until he arrives.
    void Render() override;

    const Orv::Sprite3DInstanceData& GetSpriteInstance() const { return mySpriteInstance; }
    bool HasStarted() const { return myHasStarted; }
    bool IsDone() const { return myIsDone; }

private:
    Orv::Sprite3DInstanceData mySpriteInstance;
    Orv::SpriteSharedData mySpriteSharedData;
    Animator myAnimator;
    float myStopX = 302.0f;
    float myShowBelowX = 1650.0f;
    float myStartTime = 0.0f;
    float myDelay = 3.0f;
    bool myHasStarted = false;
    bool myIsDone = false;
};
