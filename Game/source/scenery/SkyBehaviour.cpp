// The sky; see SkyBehaviour.h.
#include "SkyBehaviour.h"

#include "BehaviourRegistry.h"
#include "Scenery.h"
#include "WorldSprites.h"

#include <cstdio>

// Loads three skies, picks one by the camera's height and draws it at the camera's place. Update
// points myCurrentSprite and myCurrentSpriteData at a matching pair of members, and Render places
// and queues that pair. The two pointers must change together, or a sprite would be queued with
// another sky's shared data.
REGISTER_BEHAVIOUR_ROW(31, SkyBehaviour);

void SkyBehaviour::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                        std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    myDay1SpriteData = GetSpriteSharedData("Day1Sprite");
    myDay1Sprite = GetSpriteInstanceData("Day1Sprite");
    myDay2SpriteData = GetSpriteSharedData("Day2Sprite");
    myDay2Sprite = GetSpriteInstanceData("Day2Sprite");
    myNightSpriteData = GetSpriteSharedData("NightSprite");
    myNightSprite = GetSpriteInstanceData("NightSprite");
    myZ = GetProperty<float>("Z");
    myWidth = GetProperty<float>("Width");
    myNightTransitionY = GetProperty<float>("NightTransitionY");
    myDay2TransitionY = GetProperty<float>("Day2TransitionY");

    // The first day sky's aspect sizes all three; without its size the sprites keep the sizes of their
    // properties.
    const Orv::Vector2<unsigned int> pixels = Scenery::GetPixelSize(myDay1SpriteData.myColorTexture);
    if (pixels.x == 0 || pixels.y == 0)
    {
        std::printf("Sky \"%s\" has no texture size for \"Day1Sprite\": the sprite sizes stay\n",
                    GetObjectNameForMessages());
    }
    else
    {
        // A texture of 2000 by 1000 pixels with a "Width" of 4000 gives a sprite of 4000 by 2000.
        const Orv::Vector2<float> size{myWidth, static_cast<float>(pixels.y) * myWidth / static_cast<float>(pixels.x)};
        myDay1Sprite.mySize = size;
        myDay2Sprite.mySize = size;
        myNightSprite.mySize = size;
    }
    myCurrentSpriteData = nullptr;
    myCurrentSprite = nullptr;
}

void SkyBehaviour::Update()
{
    Scenery::StandAtCamera(*this);
    const float y = Scenery::GetCameraTranslation().y;
    // The second day is tested first, so its limit has to lie below the night's for the night to
    // show. With limits 10000 and 20000, a height of 5000 gives the second day, 10000 the night
    // and 20000 the first day.
    if (y < myDay2TransitionY)
    {
        myCurrentSpriteData = &myDay2SpriteData;
        myCurrentSprite = &myDay2Sprite;
    }
    else if (y < myNightTransitionY)
    {
        myCurrentSpriteData = &myNightSpriteData;
        myCurrentSprite = &myNightSprite;
    }
    else
    {
        myCurrentSpriteData = &myDay1SpriteData;
        myCurrentSprite = &myDay1Sprite;
    }
}

void SkyBehaviour::Render()
{
    if (!Scenery::IsRenderModeOn(Scenery::RENDER_ART) || myCurrentSprite == nullptr)
    {
        return;
    }
    const Orv::Vector3<float> camera = Scenery::GetCameraTranslation();
    // The camera is read again here, so the sky sits on its place at draw time even if it moved
    // after Update.
    myCurrentSprite->myTransform.SetTranslation({camera.x, camera.y, myZ});
    QueueWorldSprite(*myCurrentSpriteData, myCurrentSprite);
}
