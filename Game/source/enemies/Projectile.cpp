// The spitter's projectile; see Projectile.h.
#include "Projectile.h"

#include "GameServices.h"
#include "WorldSprites.h"

#include <cmath>

namespace
{
constexpr CollisionLayer PROJECTILE_LAYER = 3;
constexpr float RESTART_DISTANCE = 50.0f;
constexpr int FRAMES_PER_SECOND = 24;
constexpr int FRAME_SIZE = 128;
} // namespace

void Projectile::Spawn(const Orv::Sprite3DInstanceData& aSprite, const Orv::SpriteSharedData& aShared,
                       const Orv::Vector2<float>& aOwnerPosition, const Orv::Vector2<float>& aDirection,
                       const float& aSpeed)
{
    mySprite = aSprite;
    mySpriteShared = aShared;
    mySpeed = aSpeed;
    myDirection = aDirection;

    myPosition = aOwnerPosition;
    myStartPosition = {aOwnerPosition.x + aDirection.x * RESTART_DISTANCE, aOwnerPosition.y};
    mySprite.myTransform.SetTranslation({myStartPosition.x, myStartPosition.y, 0.0f});
    myClipStarted = false;

    // Sized before the sprite is mirrored: a box of negative width would never hit. Inactive, so on layer 15.
    myCollider = BoxCollider2D(NO_COLLISION_LAYER, mySprite.mySize, &mySprite.myTransform, nullptr);
    mySprite.mySize.x *= aDirection.x;

    myAnimator = Animator(&mySprite, &mySpriteShared.myColorTexture, FRAMES_PER_SECOND, FRAME_SIZE,
                          {AnimatorClip("Spiral", {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, true, nullptr)});
}

void Projectile::SetColliderLayer(CollisionLayer aLayer)
{
    myCollider = BoxCollider2D(aLayer, myCollider.GetSize(), &mySprite.myTransform, nullptr);
}

void Projectile::SetActive(const bool& aIsActive)
{
    myIsActive = aIsActive;
    // A waiting projectile rests at its restart point in front of the spitter; there it must not kill.
    SetColliderLayer(aIsActive ? PROJECTILE_LAYER : NO_COLLISION_LAYER);
}

void Projectile::Update()
{
    if (!myIsActive)
    {
        return;
    }
    if (myHasHit)
    {
        SetActive(false);
        myAnimator.Stop();
        myClipStarted = false;
        mySprite.myTransform.SetTranslation({myStartPosition.x, myStartPosition.y, 0.0f});
        myPosition = myStartPosition;
        myHasHit = false;
    }
    // The update that resets goes on: the next flight starts one step from the restart point, "Spiral" running.
    if (!myClipStarted)
    {
        myAnimator.Play("Spiral");
        myClipStarted = true;
    }
    myPosition.x += mySpeed * myDirection.x * GameServices::GetDeltaTime();

    // Only a flying projectile can hit: a touch while it waits would spend the next spit before it is seen.
    if (myIsActive)
    {
        const bool touched = myCollider.CheckCollisionWithLayer(0) || myCollider.CheckCollisionWithLayer(1) ||
                             myCollider.CheckCollisionWithLayer(STATIC_COLLISION_LAYER);
        // A miss would otherwise fly on forever, and its spitter would never spit again.
        const bool spent = std::fabs(myPosition.x - myStartPosition.x) > MAX_FLIGHT_DISTANCE;
        if (touched || spent)
        {
            myHasHit = true;
        }
    }
    myAnimator.Update();
}

void Projectile::Render()
{
    if (!myIsActive)
    {
        return;
    }
    mySprite.myTransform.SetTranslation({myPosition.x, myPosition.y, 0.0f});
    TintByHeight(mySprite, myPosition.y);
    QueueWorldSprite(mySpriteShared, &mySprite);
    myAnimator.ApplyFrame();
}
