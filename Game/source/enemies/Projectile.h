// The spitting enemy's shot: flies straight along x until it touches the player or the level, then vanishes and
// waits at its restart point in front of the spitter for the next spit. Owned by its spitter.
#pragma once

#include "Animator.h"
#include "Collisions.h"

#include "vesk/Math/Vector.h"
#include "vesk/drawers/SpriteData.h"

class Projectile
{
public:
    Projectile() = default;
    // The animator and the collider point into this object.
    Projectile(const Projectile&) = delete;
    Projectile& operator=(const Projectile&) = delete;

    // Takes its own copy of the sprite; the restart point lies 50 units from aOwnerPosition along aDirection's x.
    // The projectile stays inactive.
    void Spawn(const Orv::Sprite3DInstanceData& aSprite, const Orv::SpriteSharedData& aShared,
               const Orv::Vector2<float>& aOwnerPosition, const Orv::Vector2<float>& aDirection,
               const float& aSpeed);
    // Released (true) it kills on layer 3; inactive its box sits on layer 15, where nothing asks.
    void SetActive(const bool& aIsActive);
    void Update();
    void Render();

    bool IsActive() const { return myIsActive; }
    bool HasHit() const { return myHasHit; }
    const Orv::Vector2<float>& GetPosition() const { return myPosition; }
    const Orv::Vector2<float>& GetStartPosition() const { return myStartPosition; }
    const BoxCollider2D& GetCollider() const { return myCollider; }
    const Orv::Sprite3DInstanceData& GetSprite() const { return mySprite; }
    const Animator& GetAnimator() const { return myAnimator; }

    // Farther than this from its restart point a shot counts as spent: far beyond the update band, where no
    // level piece is ever asked for.
    static constexpr float MAX_FLIGHT_DISTANCE = 5000.0f;

private:
    // A box of the collider's size on this sprite's transform, on aLayer.
    void SetColliderLayer(CollisionLayer aLayer);

    Orv::Sprite3DInstanceData mySprite;
    Orv::SpriteSharedData mySpriteShared;
    Animator myAnimator;
    BoxCollider2D myCollider{3, {1.0f, 1.0f}, nullptr, nullptr};
    Orv::Vector2<float> myDirection{0.0f, 0.0f};
    Orv::Vector2<float> myPosition{0.0f, 0.0f};
    Orv::Vector2<float> myStartPosition{0.0f, 0.0f};
    float mySpeed = 0.0f;
    bool myIsActive = false;
    bool myClipStarted = false;
    bool myHasHit = false;
};
