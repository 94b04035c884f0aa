// The invisible trigger at the end of the level: the first touch stops the level's music and ambience and
// changes to the credits scene.
#pragma once

#include "BehaviourBase.h"
#include "Collisions.h"

#include "vesk/Math/Matrix4x4.h"

class SceneloadingCollider : public BehaviourBase
{
public:
    // The box has the "Size" property's size at the scene object's place; without "Size" it never fires.
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;

    bool HasTriggered() const { return myHasTriggered; }
    const BoxCollider2D& GetCollider() const { return myCollider; }

private:
    BoxCollider2D myCollider{NO_COLLISION_LAYER, {0.0f, 0.0f}, nullptr, this};
    Orv::Matrix4x4 myTransform;
    bool myHasTriggered = false;
};
