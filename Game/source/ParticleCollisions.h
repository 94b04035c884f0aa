// Particles meet the level: behaviours run this right after each update of an emitter they own. It tints the
// emitter by the level colour at its height and, for emitters whose file enables collisions, bounces their live
// particles off the level pieces near the emitter.
#pragma once

namespace Orv
{
class ParticleEmitter;
}

// aDeltaTime is not used: the bounce moves particles out of the level by depth, not by time.
void UpdateParticleCollisions(Orv::ParticleEmitter& aEmitter, float aDeltaTime);
