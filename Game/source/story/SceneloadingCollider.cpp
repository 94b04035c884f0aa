// The credits trigger; see SceneloadingCollider.h.
#include "SceneloadingCollider.h"

#include "AudioManager.h"
#include "BehaviourRegistry.h"
#include "GameServices.h"
#include "PlayerContact.h"
#include "SceneHandler.h"
#include "SoundIds.h"

// Waits for the player to touch an invisible box, then asks for the credits scene and winds down
// the level's audio, once. Init builds the box from the scene object's transform and a size
// property, and Update tests it until the first touch sets a flag.
REGISTER_BEHAVIOUR_ROW(28, SceneloadingCollider);

namespace
{
const char* CREDITS_SCENE = "CreditsScene.kvs";
// The four level tracks, the wind and the birds: their volumes go back to full for the next run.
constexpr SoundId LEVEL_LOOPS[] = {SOUND_LEVEL_1_MUSIC, SOUND_LEVEL_2_MUSIC, SOUND_LEVEL_3_MUSIC,
                                   SOUND_LEVEL_4_MUSIC, SOUND_WIND,          SOUND_BIRB};
} // namespace

void SceneloadingCollider::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                                std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    if (mySceneObject != nullptr)
    {
        myTransform = mySceneObject->GetTransform();
    }
    // The box is handed the address of the member transform, which is why that is filled first.
    myCollider = BoxCollider2D(NO_COLLISION_LAYER, GetProperty<Orv::Vector2<float>>("Size"), &myTransform, this);
}

void SceneloadingCollider::Update()
{
    // Testing the flag first means a player who stays inside neither repeats the scene change nor
    // costs another collision query.
    if (myHasTriggered || !TouchesPlayerBootsLayerFirst(myCollider))
    {
        return;
    }
    myHasTriggered = true;
    if (GameServices::mySceneHandler != nullptr)
    {
        GameServices::mySceneHandler->ChangeScene(CREDITS_SCENE);
    }
    AudioManager* audio = AudioManager::GetInstance();
    for (SoundId id : LEVEL_LOOPS)
    {
        audio->SetSoundVolume(id, 1.0f);
    }
    for (SoundId id : LEVEL_LOOPS)
    {
        audio->Stop(id, true);
    }
    audio->Stop(SOUND_PAUSE_MENU, true);
}
