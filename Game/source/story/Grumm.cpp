// The boots prop; see Grumm.h.
#include "Grumm.h"

#include "BehaviourRegistry.h"
#include "PlayerContact.h"

REGISTER_BEHAVIOUR_ROW(22, Grumm);

namespace
{
constexpr CollisionLayer BOOTS_LAYER = 9;
} // namespace

void Grumm::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                 std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    InitProp(aProperties, std::move(aSceneObject), "SpriteGrumm", "Sprite2Grumm", BOOTS_LAYER, {100.0f, 100.0f});
}

void Grumm::Update()
{
    if (myHasSwapped || !TouchesPlayer(myCollider))
    {
        return;
    }
    Swap();
    // A box without extent never hits; without a transform it stays that way.
    myCollider.SetSize({0.0f, 0.0f});
    myCollider.SetTransform(nullptr);
}
