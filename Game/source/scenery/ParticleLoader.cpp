// Scene particle emitters; see ParticleLoader.h.
#include "ParticleLoader.h"

#include "BehaviourRegistry.h"
#include "GameEmitters.h"
#include "GameServices.h"
#include "ParticleCollisions.h"

#include <algorithm>
#include <string>

// Loads the emitter file named by the object, starts it at once, then steps and draws it. A rain
// emitter also puts its address in the shared gRainEmitters list, through which RainForeground
// sets its alpha. The destructor takes it out again.
REGISTER_BEHAVIOUR_ROW(34, ParticleLoader);

void ParticleLoader::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                          std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    const Orv::StringId name = GetProperty<Orv::StringId>("ParticleName");
    // A missing name gives ".kvp", which the shared load reports and replaces by the placeholder.
    const std::string path = std::string(name.GetString()) + ".kvp";
    myEmitter = LoadEmitter(path);
    if (mySceneObject != nullptr)
    {
        myEmitter.SetPosition(mySceneObject->translation);
    }
    myEmitter.Play();
    if (GetProperty<bool>("isRainParticle"))
    {
        // The list holds a raw pointer to a member, so this object must not move while it is
        // listed.
        gRainEmitters.push_back(&myEmitter);
    }
}

void ParticleLoader::Update()
{
    const float deltaTime = GameServices::GetDeltaTime();
    myEmitter.Update(deltaTime);
    UpdateParticleCollisions(myEmitter, deltaTime);
}

void ParticleLoader::Render()
{
    myEmitter.Render(true, false);
}

ParticleLoader::~ParticleLoader()
{
    // The match is by address, so for an emitter that was never listed nothing is erased.
    gRainEmitters.erase(std::remove(gRainEmitters.begin(), gRainEmitters.end(), &myEmitter), gRainEmitters.end());
}
