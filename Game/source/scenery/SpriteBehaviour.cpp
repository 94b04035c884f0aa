// Art sprites; see SpriteBehaviour.h.
#include "SpriteBehaviour.h"

#include "BehaviourRegistry.h"
#include "Scenery.h"
#include "WorldSprites.h"

// Init resolves the "sprite" property once into instance and shared data; Render then submits
// those members whenever the art mode is on, without looking the property up again.
REGISTER_BEHAVIOUR_ROW(12, SpriteBehaviour);

void SpriteBehaviour::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                           std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    mySpriteInstance = GetSpriteInstanceData("sprite");
    mySpriteSharedData = GetSpriteSharedData("sprite");
}

void SpriteBehaviour::Render()
{
    if (Scenery::IsRenderModeOn(Scenery::RENDER_ART))
    {
        QueueWorldSprite(mySpriteSharedData, &mySpriteInstance);
    }
}
