// Two-picture props; see TwoSpriteProp.h.
#include "TwoSpriteProp.h"

#include "WorldSprites.h"

namespace
{
// Keeps two pictures in parallel lists and draws whichever one the current pointers select.
// InitProp fills the lists and selects the first entry; Swap moves both pointers to the second, so
// it needs InitProp to have run.
constexpr float PROP_PIVOT_Y = 0.575f;
} // namespace

void TwoSpriteProp::InitProp(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                             std::shared_ptr<Orv::SceneObject> aSceneObject, const std::string& aFirst,
                             const std::string& aSecond, CollisionLayer aLayer, Orv::Vector2<float> aColliderSize)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    // Clearing keeps a repeated call from leaving old pictures at indexes 0 and 1.
    mySprites.clear();
    mySpriteDatas.clear();
    // Both entries first: pointers into the lists are taken only once they no longer grow.
    for (const std::string& name : {aFirst, aSecond})
    {
        mySprites.push_back(GetSpriteInstanceData(name));
        mySprites.back().myPivot.y = PROP_PIVOT_Y;
        mySpriteDatas.push_back(GetSpriteSharedData(name));
    }
    myCurrentSprite = &mySprites[0];
    myCurrentSpriteData = &mySpriteDatas[0];
    myHasSwapped = false;
    myCollider = BoxCollider2D(aLayer, aColliderSize, &mySprites[0].myTransform, this);
}

void TwoSpriteProp::Swap()
{
    // Only the picture changes: the box stays on the first picture's transform.
    myCurrentSprite = &mySprites[1];
    myCurrentSpriteData = &mySpriteDatas[1];
    myHasSwapped = true;
}

void TwoSpriteProp::Render()
{
    // Both pointers are null until InitProp, so an earlier Render draws nothing.
    if (myCurrentSprite != nullptr && myCurrentSpriteData != nullptr)
    {
        QueueWorldSprite(*myCurrentSpriteData, myCurrentSprite);
    }
}
