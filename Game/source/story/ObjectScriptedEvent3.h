// The invisible gate trigger on layer 7 (the player's knight sequence): the first touch after the game's first
// tenth of a second opens the scene's gate; the trigger then removes itself.
#pragma once

#include "SpriteTrigger.h"

class ObjectScriptedEvent3 : public SpriteTrigger
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;

private:
    bool myIsArmed = true;
};
