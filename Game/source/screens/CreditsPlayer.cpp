// The credits walk; see CreditsPlayer.h.
#include "CreditsPlayer.h"

#include "AudioManager.h"
#include "BehaviourRegistry.h"
#include "GameServices.h"
#include "MenuSupport.h"
#include "WorldSprites.h"

#include "vesk/graphics/Camera.h"

// Walks the credits figure along x by speed times scaled frame time and asks for the title scene
// once it is past END_X. Init starts the walk clip and the outro sound, and Update advances both
// animation and position. Render calls ApplyFrame before it queues the sprite, so the frame
// reached in Update is the one drawn.
REGISTER_BEHAVIOUR_ROW(26, CreditsPlayer);

namespace
{
constexpr int WALK_FPS = 24;
constexpr int WALK_CELL = 128;
constexpr float END_X = 3145.0f;
constexpr float CAMERA_Z = -2125.0f;

// The camera stays at x 0 and its usual distance; its height is where the level left it.
void HoldCamera()
{
    if (GameServices::myCamera != nullptr)
    {
        Orv::Matrix4x4& transform = GameServices::myCamera->GetTransform();
        // The fourth row holds the translation, so column 1 is x and column 3 is z.
        transform(4, 1) = 0.0f;
        transform(4, 3) = CAMERA_Z;
    }
}
} // namespace

void CreditsPlayer::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                         std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    mySprite = GetSpriteInstanceData("sprite");
    mySpriteShared = GetSpriteSharedData("sprite");
    myMoveSpeed = GetProperty<float>("MoveSpeed");
    // Each cell is listed three times: at 24 entries a second a cell lasts 0.125 s and the 18
    // entries take 0.75 s.
    myAnimator = Animator(
        &mySprite, &mySpriteShared.myColorTexture, WALK_FPS, WALK_CELL,
        {AnimatorClip("Walk", {9, 9, 9, 10, 10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14}, true, nullptr)});
    myAnimator.Play("Walk");
    AudioManager::GetInstance()->Play(SOUND_OUTRO, false);
    HoldCamera();
}

void CreditsPlayer::Update()
{
    HoldCamera();
    myAnimator.Update();
    const Orv::Vector3<float> at = mySprite.myTransform.GetTranslation();
    mySprite.myTransform.SetTranslation({at.x + GameServices::GetDeltaTime() * myMoveSpeed, at.y, at.z});
    // Tests the position read before the move, so the frame that crosses 3145 still only walks and
    // the next one changes the scene.
    if (at.x > END_X)
    {
        Menu::ChangeScene("TitleScene.kvs");
        AudioManager::GetInstance()->Stop(SOUND_OUTRO, false);
    }
}

void CreditsPlayer::Render()
{
    myAnimator.ApplyFrame();
    QueueWorldSprite(mySpriteShared, &mySprite);
}
