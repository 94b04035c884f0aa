// The spitting enemy; see SpittingEnemy.h.
#include "SpittingEnemy.h"

#include "AudioManager.h"
#include "BehaviourRegistry.h"
#include "WorldSprites.h"

namespace
{
constexpr int FRAMES_PER_SECOND = 24;
const Orv::Vector2<int> FRAME_SIZE{128, 256};
// "Spitting" lets the projectile go at this position of its clip (sprite frame 13).
constexpr int RELEASE_POSITION = 11;
} // namespace

REGISTER_BEHAVIOUR_ROW(6, SpittingEnemy);

// Builds the parts in order of dependence: the facing decides the sprite's mirroring and the
// projectile's direction, and the animator points at the finished sprite.
void SpittingEnemy::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                         std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    mySprite = GetSpriteInstanceData("SpitterSprite");
    mySpriteShared = GetSpriteSharedData("SpitterSprite");
    myProjectileSprite = GetSpriteInstanceData("ProjectileSprite");
    myProjectileSpriteShared = GetSpriteSharedData("ProjectileSprite");

    myProjectileSpeed = GetProperty<float>("ProjectileSpeed");
    if (mySceneObject != nullptr)
    {
        myPosition = {mySceneObject->translation.x, mySceneObject->translation.y};
    }
    myIsRight = GetProperty<bool>("IsRight");
    myVicinityPosition = GetProperty<Orv::Vector3<float>>("VicinityPosition");
    myVicinitySize = GetProperty<Orv::Vector2<float>>("VicinitySize");

    // The offset is the same for either facing.
    myVicinityTransform = mySprite.myTransform;
    // The vicinity has a transform of its own, kept as a member because the collider holds a
    // pointer to it.
    myVicinityTransform.SetTranslation(mySprite.myTransform.GetTranslation() + myVicinityPosition);

    myDirection = {myIsRight ? 1.0f : -1.0f, 0.0f};
    // A negative width mirrors the sprite: facing left turns a width of 128 into -128. No box is
    // built from this size.
    mySprite.mySize.x *= myDirection.x;

    myVicinityCollider = BoxCollider2D(NO_COLLISION_LAYER, myVicinitySize, &myVicinityTransform, this);

    myProjectile = std::make_unique<Projectile>();
    // Passes the projectile sprite unmirrored, since Spawn mirrors its own copy by the direction.
    myProjectile->Spawn(myProjectileSprite, myProjectileSpriteShared, myPosition, myDirection, myProjectileSpeed);

    myState = Idle;
    // 4 matches no State, so the first update always finds a difference and goes through the clip
    // switch.
    myPlayedState = 4;

    // Update itself only starts Charge; from there the end callbacks carry the cycle on through
    // Spitting and Rest back to Idle. They run inside myAnimator.Update.
    std::vector<AnimatorClip> clips = {
        AnimatorClip("Idle", {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, true, nullptr),
        AnimatorClip("Charge", {5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9}, false,
                     [this] {
                         myState = Spitting;
                         myAnimator.Play("Spitting");
                     }),
        AnimatorClip("Spitting", {10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15}, false,
                     [this] {
                         // Rearms the release for the next cycle; clearing it earlier could let a
                         // second shot go in the same clip.
                         myHasSpat = false;
                         myState = Rest;
                         myAnimator.Play("Rest");
                     }),
        AnimatorClip("Rest",
                     {16, 16, 16, 17, 17, 17, 18, 18, 18, 19, 19, 19, 20, 20, 20, 21, 21, 21, 22, 22, 22, 23, 23, 23},
                     false,
                     [this] {
                         myState = Idle;
                         myAnimator.Play("Idle");
                     }),
    };
    myAnimator = Animator(&mySprite, &mySpriteShared.myColorTexture, FRAMES_PER_SECOND, FRAME_SIZE, std::move(clips));
    myAnimator.Play("Idle");
}

void SpittingEnemy::Update()
{
    if (myProjectile == nullptr)
    {
        return;
    }
    myPlayerInVicinity = myVicinityCollider.CheckCollisionWithLayer(0) || myVicinityCollider.CheckCollisionWithLayer(1);

    // The vicinity counts only in Idle, so a player who leaves during the charge is still spat at.
    // A shot still in flight holds back the next charge, which keeps it to one at a time.
    if (myState == Idle && myPlayerInVicinity && !myProjectile->IsActive())
    {
        AudioManager::GetInstance()->PlayOneShot(SOUND_SPIT_ENEMY);
        myState = Charge;
    }

    if (myState != myPlayedState)
    {
        // Indexed by the state's value, so the order must match the State enum.
        static const char* const CLIP_NAMES[] = {"Idle", "Charge", "Spitting", "Rest"};
        myAnimator.Play(myState >= Idle && myState <= Rest ? CLIP_NAMES[myState] : "Unknown");
        myPlayedState = myState;
    }
    myAnimator.Update();

    // Comes after the animator's update, so it sees this frame's position. The test is "at least",
    // so a long frame that skips position 11 still releases. myHasSpat matters when the shot hits
    // at once and goes inactive while the clip is still past that position.
    if (!myProjectile->IsActive() && myAnimator.IsPlaying() && myAnimator.GetCurrentFrame() >= RELEASE_POSITION &&
        !myHasSpat && myState == Spitting)
    {
        myProjectile->SetActive(true);
        myHasSpat = true;
    }
    // Independent of the spitter's state, so the shot flies on while it rests; a shot released
    // just above also takes its first step in this update.
    if (myProjectile->IsActive())
    {
        myProjectile->Update();
    }
}

void SpittingEnemy::Render()
{
    if (myProjectile == nullptr)
    {
        return;
    }
    myProjectile->Render();
    TintByHeight(mySprite, mySceneObject != nullptr ? mySceneObject->translation.y : myPosition.y);
    QueueWorldSprite(mySpriteShared, &mySprite);
    myAnimator.ApplyFrame();
}
