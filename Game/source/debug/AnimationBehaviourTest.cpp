// The animation test object; see AnimationBehaviourTest.h.
#include "AnimationBehaviourTest.h"

#include "BehaviourRegistry.h"
#include "GameServices.h"

#include "vesk/model/ModelDrawer.h"

// Registers a behaviour that loads a skinned model and one clip, then poses the model from the
// clip each frame. Init prepares the model before it asks for the player, which is made for that
// model. Update moves the player on and copies its pose into the model, and Render draws the
// result.
REGISTER_BEHAVIOUR_ROW(2, AnimationBehaviourTest);

namespace
{
constexpr float MODEL_SCALE = 75.0f;
constexpr float MODEL_DROP = 275.0f;

std::string TextOf(Orv::StringId aText)
{
    return aText.IsEmpty() ? std::string() : std::string(aText.GetString());
}
} // namespace

void AnimationBehaviourTest::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                                  std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    const std::string atlasPath = TextOf(GetProperty<Orv::StringId>("AtlasPath"));
    const std::string modelPath = TextOf(GetProperty<Orv::StringId>("ModelPath"));
    myAnimatedModel = BehaviourBase::GetAnimatedModelInstance(modelPath, atlasPath);

    // A uniform scale in model space (the axes grow, the translation stays), then lowered.
    Orv::Matrix4x4 transform = myAnimatedModel.GetTransform();
    // Matrix rows count from 1: rows 1 to 3 are the axes and row 4 is the translation.
    for (int row = 1; row <= 3; ++row)
    {
        transform.SetRow(row, transform.GetRow(row) * MODEL_SCALE);
    }
    // Applied after the scaling, so the drop is 275 units and is not multiplied by 75.
    transform(4, 2) -= MODEL_DROP;
    myAnimatedModel.SetTransform(transform);

    myAnimationPlayer = BehaviourBase::GetAnimationPlayer("AnimationClip", myAnimatedModel);
    myAnimationPlayer.myIsLooping = true;
}

void AnimationBehaviourTest::Update()
{
    // Starts the clip on the first update if needed, and restarts it if it has left the playing
    // state.
    if (myAnimationPlayer.myState != Orv::AnimationState::Playing)
    {
        myAnimationPlayer.myState = Orv::AnimationState::Playing;
    }
    myAnimationPlayer.Update(GameServices::GetDeltaTime());
    // Has to follow the player's update, or the pose would lag a frame behind.
    myAnimatedModel.SetPoseFromPlayer(myAnimationPlayer);
}

void AnimationBehaviourTest::Render()
{
    if (Orv::ModelDrawer* drawer = Orv::FindModelDrawer())
    {
        drawer->DrawAnimated(myAnimatedModel);
    }
}
