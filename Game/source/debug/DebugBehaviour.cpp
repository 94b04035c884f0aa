// The debug object; see DebugBehaviour.h.
#include "DebugBehaviour.h"

#include "BehaviourRegistry.h"
#include "GameServices.h"

#include "vesk/model/ModelDrawer.h"

// Registers a behaviour that takes a speed and a model from its scene properties, shifts the
// model's transform each update and draws it where it ended up.
REGISTER_BEHAVIOUR_ROW(1, DebugBehaviour);

void DebugBehaviour::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                          std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    mySpeed = GetProperty<float>("Speed");
    myModel = BehaviourBase::GetModelInstance("Model");
}

void DebugBehaviour::Update()
{
    Orv::Matrix4x4 transform = myModel.GetTransform();
    // Scaling by the frame time keeps the speed independent of the frame rate: speed 100 over 0.02
    // seconds moves 2 units.
    transform.SetTranslation(transform.GetTranslation() + Orv::Vector3f(mySpeed, 0.0f, 0.0f) * GameServices::GetDeltaTime());
    myModel.SetTransform(transform);
}

void DebugBehaviour::Render()
{
    if (Orv::ModelDrawer* drawer = Orv::FindModelDrawer())
    {
        drawer->Draw(myModel);
    }
}
