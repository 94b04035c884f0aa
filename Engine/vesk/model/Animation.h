// Animations and the animation player: key-frame poses of a model's joints, a clock that plays one clip (looping
// or stopping at its end), and the pose sampled between neighbouring key frames.
#pragma once

#include "vesk/Math/Matrix4x4.h"
#include "vesk/Math/Quaternion.h"
#include "vesk/Math/Vector.h"
#include "vesk/model/EngineDefines.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orv
{
// A joint's translation, rotation and scale; the default is the identity.
struct JointTransform
{
    Vector3f myTranslation{0.0f, 0.0f, 0.0f};
    Quaternion myRotation;
    Vector3f myScale{1.0f, 1.0f, 1.0f};

    // Scale, then rotation, then translation (S x R with the translation in row 4).
    Matrix4x4 GetMatrix() const;
};

// One transform per joint index and the number of joints in use.
struct LocalSpacePose
{
    JointTransform myJoints[MAX_ANIMATION_BONES];
    uint64_t myJointCount = 0;
};

struct ModelSpacePose
{
    Matrix4x4 myJoints[MAX_ANIMATION_BONES];
    uint64_t myJointCount = 0;
};

enum class AnimationState : uint8_t
{
    Created = 1,
    Playing = 2,
    Finished = 5 // a clip without looping reached its end
};

// A sampled clip, shared between the players that play it.
struct Animation
{
    std::vector<LocalSpacePose> myFrames;
    uint32_t myFrameCount = 0;
    float myFramesPerSecond = 0.0f;
    float myDuration = 0.0f; // seconds
    std::wstring myPath;
};

// Plays one animation for one object. Owners set looping, interpolation and the state directly; playback
// starts when the state becomes Playing.
class AnimationPlayer
{
public:
    // Stores the clip and takes its frame rate; time, state and pose stay.
    void SetAnimation(std::shared_ptr<Animation> aAnimation);
    // While playing the clock advances and wraps (looping) or stops at the end (state Finished); in every state
    // the pose is then sampled at the current time.
    void Update(float aDeltaTime);
    // The pose at the current time: key frame floor(time / (1 / rate)) blended towards the next one (or the
    // first, past the last; the same one when finished) by the fraction left over.
    void UpdatePose();
    const LocalSpacePose& GetPose() const { return myPose; }

    std::shared_ptr<Animation> myAnimation;
    float myTime = 0.0f;
    bool myIsLooping = false;
    bool myIsInterpolating = true;
    float myFramesPerSecond = 0.0f;
    AnimationState myState = AnimationState::Created;
    LocalSpacePose myPose;
};
} // namespace Orv
