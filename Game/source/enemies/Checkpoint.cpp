// Checkpoints; see Checkpoint.h.
#include "Checkpoint.h"

#include "AudioManager.h"
#include "BehaviourRegistry.h"
#include "GameEmitters.h"
#include "GameServices.h"
#include "ParticleCollisions.h"
#include "WorldSprites.h"

namespace
{
// Runs a breakable checkpoint: Init builds its sprite, hit box, clips and emitter, and Break
// switches it once from the unbroken state to the broken one. Update then advances the particles
// and the animation, and Render queues the sprite. IsLive gates Init, Update and Render, so a
// checkpoint left out of hardcore play is neither set up nor drawn.
constexpr CollisionLayer CHECKPOINT_LAYER = 11;
const Orv::Vector2<float> CHECKPOINT_SIZE{133.0f, 180.0f};
constexpr int FRAMES_PER_SECOND = 24;
constexpr int FRAME_SIZE = 128;
} // namespace

REGISTER_BEHAVIOUR_ROW(9, Checkpoint);

bool Checkpoint::IsLive() const
{
    return !gHardcoreMode || myIsHardcoreCheckpoint;
}

void Checkpoint::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                      std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    // Read before the first IsLive call, which depends on it.
    myIsHardcoreCheckpoint = GetProperty<bool>("HardcoreCheckpoint");
    // Skipped in hardcore play: no sprite, no clips, and the placeholder box that nothing finds.
    if (!IsLive())
    {
        return;
    }
    mySprite = GetSpriteInstanceData("Sprite");
    mySpriteShared = GetSpriteSharedData("Sprite");

    const int level = GetProperty<int>("LevelPosition");
    // Only levels 1 to 3 record a start position; another value marks a checkpoint that sets none.
    if (level >= 1 && level <= 3 && mySceneObject != nullptr)
    {
        gLevelStartPositions[level] = mySceneObject->translation;
    }

    // The box is given the address of the sprite's transform, so this object must stay in place
    // while the collider uses it.
    myCollider = BoxCollider2D(CHECKPOINT_LAYER, CHECKPOINT_SIZE, &mySprite.myTransform, this);
    myIsBroken = false;

    // Repeated numbers hold a picture: at 24 entries per second, three repeats last an eighth of a
    // second, and each 24-entry idle loop lasts one second. "Break" plays once and its callback
    // moves on to the broken idle loop.
    std::vector<AnimatorClip> clips = {
        AnimatorClip("IdleUnbroken", {9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15,
                                      16, 16, 16},
                     true, nullptr),
        AnimatorClip("IdleBroken", {17, 17, 17, 18, 18, 18, 19, 19, 19, 20, 20, 20, 21, 21, 21, 22, 22, 22, 23, 23, 23,
                                    24, 24, 24},
                     true, nullptr),
        AnimatorClip("Break", {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5}, false, [this] { myAnimator.Play("IdleBroken"); }),
    };
    myAnimator = Animator(&mySprite, &mySpriteShared.myColorTexture, FRAMES_PER_SECOND, FRAME_SIZE, std::move(clips));
    myAnimator.Play("IdleUnbroken");

    myBreakEmitter = LoadEmitter("CheckpointBreak.kvp");
}

void Checkpoint::Break()
{
    // Later hits are ignored, so the clip and the particles do not restart.
    if (myIsBroken)
    {
        return;
    }
    // A flag separate from myIsBroken, cleared on first use so that the sound plays once.
    if (myBreakSoundArmed)
    {
        AudioManager::GetInstance()->PlayOneShot(SOUND_CHECKPOINT);
        myBreakSoundArmed = false;
    }
    myIsBroken = true;
    myAnimator.Play("Break");
    // The box shrinks onto the sprite's position and stays there: a box without extent is never hit, so rays
    // no longer find the checkpoint.
    myCollider.SetSize({0.0f, 0.0f});
    myCollider.SetTransform(nullptr);
    // Placed at the moment of breaking, where the sprite is then.
    myBreakEmitter.SetPosition(mySprite.myTransform.GetTranslation());
    myBreakEmitter.Play();
}

void Checkpoint::Update()
{
    // A skipped checkpoint returned early from Init, so its emitter and animator were not set up.
    if (!IsLive())
    {
        return;
    }
    const float deltaTime = GameServices::GetDeltaTime();
    myBreakEmitter.Update(deltaTime);
    UpdateParticleCollisions(myBreakEmitter, deltaTime);
    myAnimator.Update();
}

void Checkpoint::Render()
{
    if (!IsLive() || mySceneObject == nullptr)
    {
        return;
    }
    myBreakEmitter.Render(true, false);
    myAnimator.ApplyFrame();
    // Set before queueing and again each frame, so the tint follows the object's current height.
    TintByHeight(mySprite, mySceneObject->translation.y);
    QueueWorldSprite(mySpriteShared, &mySprite);
}
