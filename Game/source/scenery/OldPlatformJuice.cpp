// The crumbling old platform; see OldPlatformJuice.h.
#include "OldPlatformJuice.h"

#include "AudioManager.h"
#include "BehaviourRegistry.h"
#include "CameraController.h"
#include "GameEmitters.h"
#include "GameServices.h"
#include "ParticleCollisions.h"

// Waits for a player box to touch its trigger, then fires its effects a single time. Init loads
// both emitters and places the trigger; Update tests it, latches myHasTriggered on the first hit
// and steps the emitters; Render draws them. Nothing here clears the latch, so a second burst
// needs a new object.
REGISTER_BEHAVIOUR_ROW(35, OldPlatformJuice);

namespace
{
constexpr float SHAKE_MAGNITUDE = 5.0f;
constexpr float SHAKE_DURATION = 0.25f;
} // namespace

void OldPlatformJuice::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                            std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    myRockSpawnOffset = GetProperty<Orv::Vector3<float>>("RockSpawnYOffset");
    myTriggerSize = GetProperty<Orv::Vector2<float>>("TriggerSize");
    const Orv::Vector3<float> at =
        mySceneObject != nullptr ? mySceneObject->translation : Orv::Vector3<float>{0.0f, 0.0f, 0.0f};
    if (mySceneObject != nullptr)
    {
        myTransform = mySceneObject->GetTransform();
    }
    // The box is given a pointer to myTransform, a copy taken above, so the trigger stays where
    // the object stood at load even if the scene object moves later.
    myCollider = BoxCollider2D(NO_COLLISION_LAYER, myTriggerSize, &myTransform, this);
    myDustEmitter = LoadEmitter("PlatformDust.kvp");
    myDustEmitter.SetPosition(at);
    myRockEmitter = LoadEmitter("PlatformRockParticle.kvp");
    // The offset counts on all three axes, not on y alone as the property's name suggests.
    myRockEmitter.SetPosition({at.x + myRockSpawnOffset.x, at.y + myRockSpawnOffset.y, at.z + myRockSpawnOffset.z});
}

void OldPlatformJuice::Update()
{
    // Only the player's boxes (layers 0 and 1) set it off; the level's static pieces are not asked.
    if (!myHasTriggered && myCollider.CheckCollisionWithLayers({1, 0}))
    {
        myHasTriggered = true;
        myDustEmitter.Play();
        myRockEmitter.Play();
        if (gCurrentCameraController != nullptr)
        {
            gCurrentCameraController->StartShake(SHAKE_MAGNITUDE, SHAKE_DURATION);
        }
        AudioManager::GetInstance()->PlayOneShot(SOUND_ROCKS_FALLING);
    }
    // Both emitters step on each update, hit or not, so a burst started above keeps running after
    // the trigger is spent.
    const float deltaTime = GameServices::GetDeltaTime();
    myDustEmitter.Update(deltaTime);
    UpdateParticleCollisions(myDustEmitter, deltaTime);
    myRockEmitter.Update(deltaTime);
    UpdateParticleCollisions(myRockEmitter, deltaTime);
}

void OldPlatformJuice::Render()
{
    myDustEmitter.Render(true, false);
    myRockEmitter.Render(true, false);
}
