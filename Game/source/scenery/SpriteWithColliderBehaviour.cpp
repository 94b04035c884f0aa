// Level collision tiles; see SpriteWithColliderBehaviour.h.
#include "SpriteWithColliderBehaviour.h"

#include "BehaviourRegistry.h"
#include "Scenery.h"
#include "WorldSprites.h"

REGISTER_BEHAVIOUR_ROW(3, SpriteWithColliderBehaviour);

void SpriteWithColliderBehaviour::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                                       std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    mySpriteInstance = GetSpriteInstanceData("Sprite");
    mySpriteSharedData = GetSpriteSharedData("Sprite");
    // The box takes the sprite's size around its translation: tiles are authored unscaled and unrotated, with
    // a centred pivot.
    myCollider = BoxCollider2D(STATIC_COLLISION_LAYER, mySpriteInstance.mySize, &mySpriteInstance.myTransform, this);
}

void SpriteWithColliderBehaviour::Render()
{
    if (Scenery::IsRenderModeOn(Scenery::RENDER_TILES))
    {
        QueueWorldSprite(mySpriteSharedData, &mySpriteInstance);
    }
}
