// The gate: once opened it slides down by its own height, easing toward the bottom, and at the height where it
// clears the way it stops and sends the knight behind it on his walk.
#pragma once

#include "TwoSpriteProp.h"

#include "vesk/Math/Vector.h"

class Gate : public TwoSpriteProp
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;

    // Starts the slide, with the gate's sound.
    void Open();
    bool IsOpening() const { return myIsOpening; }

private:
    Orv::Vector3<float> myTargetPosition{0.0f, 0.0f, 0.0f};
    float myOpenSpeed = 0.25f;
    bool myIsOpening = false;
};
