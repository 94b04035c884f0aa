// The invisible sword trigger on layer 5, whose touch starts the player's sword sequence. It removes itself on
// the first touch after the game's first tenth of a second.
#pragma once

#include "SpriteTrigger.h"

class ObjectScriptedEvents : public SpriteTrigger
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
};
