// The invisible trigger past the gate: touching it raises the game-wide flag that sends the prince in.
#pragma once

#include "SpriteTrigger.h"

// Raised on touch; lowered only by the next trigger's Init (a scene load).
extern bool gGatePrinceTriggered;

class ColliderObjectGateAndPrince : public SpriteTrigger
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;

    static bool HasCollided() { return gGatePrinceTriggered; }
};
