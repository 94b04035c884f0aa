// The borders' loader object; see BordersLoaderBehaviour.h.
#include "BordersLoaderBehaviour.h"

#include "BehaviourRegistry.h"

// Hands its properties and scene object to the base class and adds no set-up, update or drawing of
// its own.
REGISTER_BEHAVIOUR_ROW(15, BordersLoaderBehaviour);

void BordersLoaderBehaviour::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                                  std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
}
