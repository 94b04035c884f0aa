// A plain art sprite ("Sprite"), drawn while the art render mode (F2) is on.
#pragma once

#include "BehaviourBase.h"

#include "vesk/drawers/SpriteData.h"

class SpriteBehaviour : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Render() override;

    const Orv::Sprite3DInstanceData& GetSprite() const { return mySpriteInstance; }

protected:
    Orv::Sprite3DInstanceData mySpriteInstance;
    Orv::SpriteSharedData mySpriteSharedData;
};
