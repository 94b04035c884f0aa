// The animation player; see Animation.h.
#include "vesk/model/Animation.h"

#include <algorithm>
#include <cmath>

namespace Orv
{
Matrix4x4 JointTransform::GetMatrix() const
{
    return Matrix4x4::Compose(myScale, myRotation, myTranslation);
}

void AnimationPlayer::SetAnimation(std::shared_ptr<Animation> aAnimation)
{
    myAnimation = std::move(aAnimation);
    myFramesPerSecond = myAnimation ? myAnimation->myFramesPerSecond : 0.0f;
}

void AnimationPlayer::Update(float aDeltaTime)
{
    if (!myAnimation)
    {
        return;
    }
    if (myState == AnimationState::Playing)
    {
        myTime += aDeltaTime;
        const float duration = myAnimation->myDuration;
        if (myTime >= duration)
        {
            if (!myIsLooping)
            {
                myTime = duration;
                myState = AnimationState::Finished;
            }
            else if (!(duration > 0.0f))
            {
                // A clip of one frame has nothing to wrap over: it stays at its start.
                myTime = 0.0f;
            }
            else
            {
                // Subtracting keeps the common case exact; where a subtraction no longer changes the time (or
                // the step spans thousands of clips) the remainder is taken at once.
                if (myTime >= duration * 1024.0f)
                {
                    myTime = std::fmod(myTime, duration);
                }
                while (myTime >= duration)
                {
                    const float next = myTime - duration;
                    if (next == myTime)
                    {
                        myTime = std::fmod(myTime, duration);
                        break;
                    }
                    myTime = next;
                }
            }
        }
    }
    UpdatePose();
}

void AnimationPlayer::UpdatePose()
{
    if (!myAnimation)
    {
        return;
    }
    const std::vector<LocalSpacePose>& frames = myAnimation->myFrames;
    const size_t frameCount = std::min<size_t>(frames.size(), myAnimation->myFrameCount);
    if (frameCount == 0)
    {
        return;
    }
    // A division by the frame period in single precision: at 30 frames per second time 0.5 gives 14.999999.
    const float a = myTime / (1.0f / myFramesPerSecond);
    uint32_t frame = 0;
    float fraction = 0.0f;
    // From the last key frame on the last one is shown: the clock stops at the duration, which can lie a frame
    // period past it, and a file's duration may promise more frames than it samples. Reading on would leave the
    // frame list.
    if (a >= static_cast<float>(frameCount - 1))
    {
        frame = static_cast<uint32_t>(frameCount - 1);
        fraction = std::min(a - static_cast<float>(frame), 1.0f);
    }
    else if (a > 0.0f) // negative and undefined times show the first frame
    {
        frame = static_cast<uint32_t>(std::floor(a));
        fraction = a - static_cast<float>(frame);
    }
    uint32_t next = frame;
    if (myState != AnimationState::Finished)
    {
        next = frame + 1 < frameCount ? frame + 1 : 0;
    }
    const LocalSpacePose& current = frames[frame];
    const LocalSpacePose& following = frames[next];
    const uint64_t count = std::min<uint64_t>(current.myJointCount, MAX_ANIMATION_BONES);
    for (uint64_t j = 0; j < count; ++j)
    {
        const JointTransform& from = current.myJoints[j];
        if (!myIsInterpolating)
        {
            myPose.myJoints[j] = from;
            continue;
        }
        const JointTransform& to = following.myJoints[j];
        JointTransform& out = myPose.myJoints[j];
        out.myTranslation = from.myTranslation + (to.myTranslation - from.myTranslation) * fraction;
        out.myScale = from.myScale + (to.myScale - from.myScale) * fraction;
        out.myRotation = Quaternion::Slerp(from.myRotation, to.myRotation, fraction);
    }
    myPose.myJointCount = count;
}
} // namespace Orv
