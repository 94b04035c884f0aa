// The credits walk ("CreditsPlayer"): the player figure walks to the right through the credits scene with the
// camera held in place, and past x 3145 the title scene comes back.
#pragma once

#include "Animator.h"
#include "BehaviourBase.h"

#include "vesk/drawers/SpriteData.h"

class CreditsPlayer : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;

    const Orv::Sprite3DInstanceData& GetSprite() const { return mySprite; }

private:
    Orv::Sprite3DInstanceData mySprite;
    Orv::SpriteSharedData mySpriteShared;
    float myMoveSpeed = 0.0f;
    Animator myAnimator;
};
