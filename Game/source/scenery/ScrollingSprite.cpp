// Scrolling sprites; see ScrollingSprite.h.
#include "ScrollingSprite.h"

#include "BehaviourRegistry.h"

// Shifts the sprite that SpriteBehaviour sets up along x on each update, and leaves its loading to
// that base class.
REGISTER_BEHAVIOUR_ROW(25, ScrollingSprite);

namespace
{
constexpr float WRAP_BELOW_X = -5450.0f;
constexpr float WRAP_TO_X = 6050.0f;
} // namespace

void ScrollingSprite::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                           std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    SpriteBehaviour::Init(aProperties, std::move(aSceneObject));
    myScrollSpeed = GetProperty<float>("ScrollSpeed");
}

void ScrollingSprite::Update()
{
    Orv::Matrix4x4& transform = mySpriteInstance.myTransform;
    // The limit is tested before moving: at speed -10 a sprite at -5445 goes to -5455, and the
    // next update puts it at 6050 without a step. Only the low end is tested, so wrapping serves
    // negative speeds.
    if (transform(4, 1) < WRAP_BELOW_X)
    {
        transform(4, 1) = WRAP_TO_X;
    }
    else
    {
        transform(4, 1) += myScrollSpeed;
    }
}
