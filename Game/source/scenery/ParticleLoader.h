// A particle emitter placed in the scene ("Particle"), playing from the scene's start. Rain emitters
// ("isRainParticle") fade with the rain.
#pragma once

#include "BehaviourBase.h"

#include "vesk/particles/ParticleEmitter.h"

class ParticleLoader : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;
    // Takes its emitter out of the rain list: the rain must never write through a loader that is gone.
    ~ParticleLoader() override;

    const Orv::ParticleEmitter& GetEmitter() const { return myEmitter; }

private:
    Orv::ParticleEmitter myEmitter;
};
