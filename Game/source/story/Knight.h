// The knight holding the sword: once the player touches him he shows his picture without it, for good. His box
// stays on layer 15, which nobody answers.
#pragma once

#include "TwoSpriteProp.h"

class Knight : public TwoSpriteProp
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
};
