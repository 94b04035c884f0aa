// "AnimationTestObject": a skinned model that plays one animation clip in a loop, drawn through the model drawer.
#pragma once

#include "BehaviourBase.h"

#include "vesk/model/Animation.h"
#include "vesk/model/ModelInstance.h"

class AnimationBehaviourTest : public BehaviourBase
{
public:
    // "AtlasPath" (the first texture), "ModelPath" and "AnimationClip".
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;

    const Orv::AnimationPlayer& GetAnimationPlayer() const { return myAnimationPlayer; }
    const Orv::AnimatedModelInstance& GetAnimatedModel() const { return myAnimatedModel; }

private:
    Orv::AnimationPlayer myAnimationPlayer;
    Orv::AnimatedModelInstance myAnimatedModel;
};
