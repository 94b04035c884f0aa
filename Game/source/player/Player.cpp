// The player's data, start and drawing; see Player.h.
#include "Player.h"

#include "BehaviourRegistry.h"

REGISTER_BEHAVIOUR_ROW(4, Player);

void Player::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                  std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
}

void Player::Update()
{
    DoNothing();
}

void Player::Render()
{
    DoNothing();
}
