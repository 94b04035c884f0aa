// Animated level sprites; see AnimatedSpriteBehaviour.h.
#include "AnimatedSpriteBehaviour.h"

#include "BehaviourRegistry.h"
#include "Scenery.h"
#include "WorldSprites.h"

// Plays one looping sprite-sheet clip on a single sprite: Init builds the animator from the
// object's properties, Update advances it, and Render writes the current frame into the sprite
// before queueing it.
REGISTER_BEHAVIOUR_ROW(30, AnimatedSpriteBehaviour);

void AnimatedSpriteBehaviour::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                                   std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    mySpriteInstance = GetSpriteInstanceData("SpriteSheet");
    mySpriteSharedData = GetSpriteSharedData("SpriteSheet");
    const int fps = GetProperty<int>("FPS");
    const Orv::Vector2<float> cellSize = GetProperty<Orv::Vector2<float>>("CellSize");
    const int frameCount = GetProperty<int>("FrameCount");
    // The animator is given the addresses of this object's own sprite and texture fields, so both
    // are filled first, and the behaviour must stay at one address once Init has run.
    myAnimator = Animator(&mySpriteInstance, &mySpriteSharedData.myColorTexture, fps, Scenery::ToCellSize(cellSize),
                          {AnimatorClip("Animation", Scenery::CountFrames(frameCount), true, nullptr)});
    myAnimator.Play("Animation");
}

void AnimatedSpriteBehaviour::Update()
{
    myAnimator.Update();
}

void AnimatedSpriteBehaviour::Render()
{
    if (Scenery::IsRenderModeOn(Scenery::RENDER_ART))
    {
        myAnimator.ApplyFrame();
        QueueWorldSprite(mySpriteSharedData, &mySpriteInstance);
    }
}
