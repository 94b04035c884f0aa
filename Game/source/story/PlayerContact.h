// Whether a story trigger's collider touches the player: the player's colliders sit on layer 0, and on layer 1
// during the boots event.
#pragma once

class BaseCollisions;

// First-hit queries on layer 0, then on layer 1 only when layer 0 gave nothing.
bool TouchesPlayer(BaseCollisions& aCollider);
// Layer 1 first, then layer 0.
bool TouchesPlayerBootsLayerFirst(BaseCollisions& aCollider);
