// An art sprite that moves along x by a fixed step every update ("ScrollingSprite"), such as a cloud: below
// x -5450 it comes back in at 6050. The step is per update, not per second, and goes on while paused.
#pragma once

#include "SpriteBehaviour.h"

class ScrollingSprite : public SpriteBehaviour
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;

private:
    float myScrollSpeed = 0.0f;
};
