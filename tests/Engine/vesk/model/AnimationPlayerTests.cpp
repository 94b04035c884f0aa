// The animation player's clock and sampling, and the pose math from local joint transforms to bone matrices,
// against values worked out by hand.
#include "vesk/model/Animation.h"
#include "vesk/model/Model.h"
#include "vesk/model/ModelInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Orv;

namespace
{
// A clip whose key frame f moves joint 0 to x = f (and joint 1 to y = 2f), with the given rate and frame count.
std::shared_ptr<Animation> CountingClip(float aFramesPerSecond, uint32_t aFrames, float aDuration)
{
    auto clip = std::make_shared<Animation>();
    clip->myFramesPerSecond = aFramesPerSecond;
    clip->myFrameCount = aFrames;
    clip->myDuration = aDuration;
    clip->myFrames.resize(aFrames);
    for (uint32_t f = 0; f < aFrames; ++f)
    {
        clip->myFrames[f].myJointCount = 2;
        clip->myFrames[f].myJoints[0].myTranslation = {static_cast<float>(f), 0.0f, 0.0f};
        clip->myFrames[f].myJoints[1].myTranslation = {0.0f, 2.0f * static_cast<float>(f), 0.0f};
    }
    return clip;
}

AnimationPlayer Playing(std::shared_ptr<Animation> aClip, bool aLooping)
{
    AnimationPlayer player;
    player.SetAnimation(std::move(aClip));
    player.myIsLooping = aLooping;
    player.myState = AnimationState::Playing;
    return player;
}

// A model of joints only, each a child of the one named in aParents (-1 for a root).
std::shared_ptr<Model> JointsOnly(const std::vector<int>& aParents)
{
    Skeleton skeleton;
    for (size_t i = 0; i < aParents.size(); ++i)
    {
        Joint joint;
        joint.myParentIndex = aParents[i];
        joint.myName = "J" + std::to_string(i);
        skeleton.myJoints.push_back(joint);
        if (aParents[i] >= 0)
        {
            skeleton.myJoints[static_cast<size_t>(aParents[i])].myChildren.push_back(static_cast<int>(i));
        }
    }
    auto model = std::make_shared<Model>();
    model->SetSkeleton(std::move(skeleton));
    return model;
}
} // namespace

TEST(AnimationPlayer, ClockWrapsOrStops)
{
    const struct
    {
        const char* myName;
        bool myLooping;
        float myDuration;
        std::vector<float> mySteps;
        float myTime;
        AnimationState myState;
    } cases[] = {
        {"stops at the end", false, 1.0f, {0.6f, 0.6f}, 1.0f, AnimationState::Finished},
        {"wraps once", true, 1.0f, {0.6f, 0.6f}, 0.6f + 0.6f - 1.0f, AnimationState::Playing},
        {"wraps twice in one step", true, 1.0f, {2.5f}, 0.5f, AnimationState::Playing},
        // A clip of one frame: nothing to wrap over, so the loop ends at its start instead of running forever.
        {"one frame, looping", true, 0.0f, {0.016f, 0.5f}, 0.0f, AnimationState::Playing},
        {"one frame, not looping", false, 0.0f, {0.016f}, 0.0f, AnimationState::Finished},
        // A step so large that subtracting the duration no longer changes the time.
        {"huge step", true, 1.0f, {3.0e8f}, 0.0f, AnimationState::Playing},
    };
    for (const auto& entry : cases)
    {
        AnimationPlayer player = Playing(CountingClip(30.0f, 31, entry.myDuration), entry.myLooping);
        for (const float step : entry.mySteps)
        {
            player.Update(step);
        }
        EXPECT_FLOAT_EQ(player.myTime, entry.myTime) << entry.myName;
        EXPECT_EQ(player.myState, entry.myState) << entry.myName;
    }
    // Not playing: the clock stands still, the pose is still sampled.
    AnimationPlayer created;
    created.SetAnimation(CountingClip(4.0f, 5, 1.0f));
    created.myTime = 0.5f;
    created.Update(0.25f);
    EXPECT_EQ(created.myTime, 0.5f);
    EXPECT_EQ(created.GetPose().myJoints[0].myTranslation.x, 2.0f);
    // Without a clip nothing changes.
    AnimationPlayer empty;
    empty.myState = AnimationState::Playing;
    empty.Update(1.0f);
    EXPECT_EQ(empty.myTime, 0.0f);
    EXPECT_EQ(empty.GetPose().myJointCount, 0u);
}

TEST(AnimationPlayer, SamplesKeyFramesInSinglePrecision)
{
    const struct
    {
        const char* myName;
        float myRate;
        uint32_t myFrames;
        float myDuration;
        float myTime;
        bool myInterpolating;
        AnimationState myState;
        float myX; // joint 0's x: the key frame number, blended
    } cases[] = {
        // 1 / 30 in float lies above a thirtieth: 0.5 s is frame 14.999999, so key 14 without blending.
        {"30 fps at 0.5 s", 30.0f, 31, 1.0f, 0.5f, false, AnimationState::Playing, 14.0f},
        {"24 fps at 0.5 s", 24.0f, 25, 1.0f, 0.5f, false, AnimationState::Playing, 12.0f},
        {"halfway between keys", 4.0f, 5, 1.0f, 0.375f, true, AnimationState::Playing, 1.5f},
        // Past the last key while playing, the blend goes towards key 0.
        {"last key wraps to the first", 1.0f, 3, 3.0f, 2.5f, true, AnimationState::Playing, 1.0f},
        {"finished holds the last key", 1.0f, 3, 3.0f, 2.5f, true, AnimationState::Finished, 2.0f},
        {"a new player shows key 0", 4.0f, 5, 1.0f, 0.0f, true, AnimationState::Created, 0.0f},
        {"a negative time shows key 0", 4.0f, 5, 1.0f, -3.0f, true, AnimationState::Created, 0.0f},
    };
    for (const auto& entry : cases)
    {
        AnimationPlayer player;
        player.SetAnimation(CountingClip(entry.myRate, entry.myFrames, entry.myDuration));
        EXPECT_EQ(player.myFramesPerSecond, entry.myRate);
        player.myTime = entry.myTime;
        player.myIsInterpolating = entry.myInterpolating;
        player.myState = entry.myState;
        player.UpdatePose();
        EXPECT_FLOAT_EQ(player.GetPose().myJoints[0].myTranslation.x, entry.myX) << entry.myName;
        EXPECT_FLOAT_EQ(player.GetPose().myJoints[1].myTranslation.y, 2.0f * entry.myX) << entry.myName;
        EXPECT_EQ(player.GetPose().myJointCount, 2u) << entry.myName;
    }
    // 30 fps at 0.5 s blended: just below key 15.
    AnimationPlayer blended;
    blended.SetAnimation(CountingClip(30.0f, 31, 1.0f));
    blended.myTime = 0.5f;
    blended.UpdatePose();
    EXPECT_GT(blended.GetPose().myJoints[0].myTranslation.x, 14.99f);
    EXPECT_LT(blended.GetPose().myJoints[0].myTranslation.x, 15.0f);

    // Rotations blend along the short arc: halfway from none to a half turn about z is a quarter turn.
    auto clip = CountingClip(1.0f, 2, 1.0f);
    clip->myFrames[1].myJoints[0].myRotation = Quaternion(0.0f, 0.0f, 0.0f, 1.0f);
    AnimationPlayer turning;
    turning.SetAnimation(clip);
    turning.myTime = 0.5f;
    turning.UpdatePose();
    const Quaternion& half = turning.GetPose().myJoints[0].myRotation;
    EXPECT_NEAR(half.w, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(half.z, std::sqrt(0.5f), 1e-5f);
}

TEST(PoseMath, LocalPosesChainFromJointZeroAndMeetTheBindMatrices)
{
    // Joint transforms: scale, then rotation, then translation.
    JointTransform scaled;
    scaled.myScale = {2.0f, 3.0f, 4.0f};
    scaled.myTranslation = {1.0f, 2.0f, 3.0f};
    EXPECT_EQ(scaled.GetMatrix(), Matrix4x4({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1}));

    // A chain 0 -> 1 -> 2 and a second root 3. Each joint's matrix comes first, then its parent's:
    //   joint 0 moves by (1, 0, 0); joint 1 scales by 2 and moves by (0, 2, 0): p -> 2p + (1, 2, 0);
    //   joint 2 moves by (0, 0, 3): p -> 2 (p + (0, 0, 3)) + (1, 2, 0) = 2p + (1, 2, 6).
    const std::shared_ptr<Model> model = JointsOnly({-1, 0, 1, -1});
    LocalSpacePose local;
    local.myJointCount = 4;
    local.myJoints[0].myTranslation = {1, 0, 0};
    local.myJoints[1].myScale = {2, 2, 2};
    local.myJoints[1].myTranslation = {0, 2, 0};
    local.myJoints[2].myTranslation = {0, 0, 3};
    local.myJoints[3].myTranslation = {9, 9, 9};
    auto modelSpace = std::make_unique<ModelSpacePose>();
    Skeleton::ConvertPoseToModelSpace(*model, local, *modelSpace);
    EXPECT_EQ(modelSpace->myJoints[1], Matrix4x4({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(modelSpace->myJoints[2], Matrix4x4({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 6, 1}));
    EXPECT_EQ(modelSpace->myJoints[3], Matrix4x4()); // only joint 0's hierarchy is walked
    EXPECT_EQ(modelSpace->myJointCount, 4u);

    // Bones: inverse bind first, then the model-space matrix.
    Skeleton withBind = model->GetSkeleton();
    withBind.myJoints[2].myInverseBind = Matrix4x4({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -3, 1});
    model->SetSkeleton(withBind);
    Matrix4x4 bones[MAX_ANIMATION_BONES];
    bones[5] = Matrix4x4({7, 0, 0, 0, 0, 7, 0, 0, 0, 0, 7, 0, 0, 0, 0, 1});
    Skeleton::ApplyBindPoseInverse(*model, *modelSpace, bones);
    EXPECT_EQ(bones[2], Matrix4x4({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(bones[5], Matrix4x4({7, 0, 0, 0, 0, 7, 0, 0, 0, 0, 7, 0, 0, 0, 0, 1})); // past the joints: kept

    // The animated instance does the same; without a model nothing changes.
    AnimatedModelInstance instance;
    instance.SetPose(local);
    EXPECT_EQ(instance.GetBones()[0], Matrix4x4());
    instance.SetModel(model);
    instance.SetPose(local);
    EXPECT_EQ(instance.GetBones()[2], bones[2]);
    EXPECT_EQ(instance.GetBones()[3], Matrix4x4()); // a second root keeps the identity
}
