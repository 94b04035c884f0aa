// A looping sprite-sheet animation placed in the level ("AnimatedSprite"), drawn while the art render mode is
// on.
#pragma once

#include "Animator.h"
#include "BehaviourBase.h"

#include "vesk/drawers/SpriteData.h"

class AnimatedSpriteBehaviour : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;

    const Orv::Sprite3DInstanceData& GetSprite() const { return mySpriteInstance; }

private:
    Orv::Sprite3DInstanceData mySpriteInstance;
    Orv::SpriteSharedData mySpriteSharedData;
    Animator myAnimator;
};
