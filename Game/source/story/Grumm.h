// The boots prop on layer 9, the layer the player takes for the spike boots: on the first touch it shows its
// second picture and its box shrinks to nothing, so it is never touched again.
#pragma once

#include "TwoSpriteProp.h"

class Grumm : public TwoSpriteProp
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
};
