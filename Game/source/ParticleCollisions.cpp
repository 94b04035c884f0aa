// Particle collisions with the level; see ParticleCollisions.h.
#include "ParticleCollisions.h"

#include "BehaviourBase.h"
#include "Collisions.h"
#include "GameServices.h"
#include "YLevelColors.h"

#include "vesk/particles/ParticleEmitter.h"

#include <cmath>
#include <vector>

namespace
{
// How far a particle is pushed out: the level piece's reach along the dominant axis, whatever its real size.
constexpr float PUSH_REACH = 50.0f;
constexpr float PROBE_RADIUS = 25.0f;

void Bounce(Orv::Particle& aParticle, const Orv::Vector3<float>& aEmitterPosition,
            const Orv::Vector3<float>& aOwnerPosition)
{
    const float px = aParticle.myPosition.x + aEmitterPosition.x;
    const float py = aParticle.myPosition.y + aEmitterPosition.y;
    const float dx = aOwnerPosition.x - px;
    const float dy = aOwnerPosition.y - py;
    float depth = 0.0f;
    Orv::Vector2<float> normal{0.0f, 0.0f};
    // The normal points from the level piece towards the particle; ties go to the vertical axis.
    if (std::fabs(dx) > std::fabs(dy))
    {
        depth = PUSH_REACH - std::fabs(dx);
        normal = {dx < 0.0f ? 1.0f : -1.0f, 0.0f};
    }
    else
    {
        depth = PUSH_REACH - std::fabs(dy);
        normal = {0.0f, dy < 0.0f ? 1.0f : -1.0f};
    }
    const float push = depth > 0.0f ? depth : 0.0f;
    aParticle.myPosition.x += normal.x * push;
    aParticle.myPosition.y += normal.y * push;
    // Reflected on every hit, also one that needs no push: a particle already leaving still turns.
    const float along = aParticle.myVelocity.x * normal.x + aParticle.myVelocity.y * normal.y;
    aParticle.myVelocity.x -= 2.0f * along * normal.x;
    aParticle.myVelocity.y -= 2.0f * along * normal.y;
}
} // namespace

void UpdateParticleCollisions(Orv::ParticleEmitter& aEmitter, float aDeltaTime)
{
    if (GameServices::myYLevelColors != nullptr)
    {
        aEmitter.myTint = GameServices::myYLevelColors->GetCharacterColor(aEmitter.myPosition.y);
    }
    if (!aEmitter.myCollisions || !aEmitter.myPlaying)
    {
        return;
    }
    const std::vector<int> candidates = BaseCollisions::GetStaticCollidersNear(aEmitter.myPosition);
    std::vector<CollisionResult> hits;
    for (Orv::Particle& particle : aEmitter.myParticles)
    {
        // A particle spawned since the last draw has no drawn place yet: its last transform is the identity,
        // and a probe there would bounce it off whatever lies over the world origin.
        if (!particle.myIsAlive || !particle.myHasDrawnTransform)
        {
            continue;
        }
        hits.clear();
        {
            // Joins the dynamic list for this one query and leaves it again at the end of the block.
            SphereCollider2D probe(NO_COLLISION_LAYER, PROBE_RADIUS * particle.myScale, &particle.myLastTransform,
                                   nullptr);
            probe.CheckStaticCollisionsAll(candidates, hits);
        }
        for (const CollisionResult& hit : hits)
        {
            // Level pieces always have an owner placed in the scene; anything else has no position to push from.
            if (hit.owner == nullptr || hit.owner->GetSceneObject() == nullptr)
            {
                continue;
            }
            Bounce(particle, aEmitter.myPosition, hit.owner->GetSceneObject()->translation);
        }
    }
}
