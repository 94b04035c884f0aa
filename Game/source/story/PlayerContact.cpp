// Player contact tests; see PlayerContact.h.
#include "PlayerContact.h"

#include "Collisions.h"

namespace
{
// Both functions try a collider against the player's two layers and stop at the first hit, so they
// give the same answer and differ only in which layer is asked first.
constexpr CollisionLayer PLAYER_LAYER = 0;
constexpr CollisionLayer PLAYER_BOOTS_LAYER = 1;
} // namespace

bool TouchesPlayer(BaseCollisions& aCollider)
{
    CollisionResult result;
    if (aCollider.CheckCollisionWithLayer(PLAYER_LAYER, result))
    {
        return true;
    }
    return aCollider.CheckCollisionWithLayer(PLAYER_BOOTS_LAYER, result);
}

bool TouchesPlayerBootsLayerFirst(BaseCollisions& aCollider)
{
    return aCollider.CheckCollisionWithLayer(PLAYER_BOOTS_LAYER) || aCollider.CheckCollisionWithLayer(PLAYER_LAYER);
}
