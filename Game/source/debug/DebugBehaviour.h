// "DebugObject": a static model that slides along +x at a set speed, drawn through the model drawer.
#pragma once

#include "BehaviourBase.h"

#include "vesk/model/ModelInstance.h"

class DebugBehaviour : public BehaviourBase
{
public:
    // "Speed" (units per second) and "Model".
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;

    const Orv::ModelInstance& GetModelInstance() const { return myModel; }
    float GetSpeed() const { return mySpeed; }

private:
    float mySpeed = 0.0f;
    Orv::ModelInstance myModel;
};
