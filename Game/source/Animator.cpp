// Sprite-sheet animation; see Animator.h.
#include "Animator.h"

#include "GameServices.h"

#include "vesk/core/Assert.h"
#include "vesk/drawers/SpriteData.h"
#include "vesk/loaders/Texture.h"

namespace
{
Orv::Vector2<int> GetSheetSize(Orv::Texture** aTexture)
{
    if (aTexture == nullptr || *aTexture == nullptr)
    {
        return {0, 0};
    }
    const Orv::Vector2ui size = Orv::Texture::CalculateTextureSize((*aTexture)->GetShaderResourceView());
    return Orv::Vector2<int>(size);
}

// The callback may replace this animator or its clips (by Play, AddClip or a move assignment), so it runs from
// a copy rather than from inside the clip list.
void Call(const std::function<void()>& aCallback)
{
    if (aCallback)
    {
        std::function<void()> callback = aCallback;
        callback();
    }
}
} // namespace

AnimatorClip::AnimatorClip(std::string aName, std::vector<int> aFrames, const bool& aLoop,
                           std::function<void()> aOnFinished)
    : myName(std::move(aName)), myFrames(std::move(aFrames)), myLoop(aLoop), myOnFinished(std::move(aOnFinished))
{
    for (int& frame : myFrames)
    {
        frame -= 1;
    }
}

Animator::Animator(Orv::Sprite2DInstanceData* aTargetImage, Orv::Texture** aTexture, int aFps, int aFrameSize,
                   std::vector<AnimatorClip> aClips)
{
    if (aTexture != nullptr && aTargetImage != nullptr && *aTexture != nullptr)
    {
        myTargetImage = aTargetImage;
        myTargetInstance = nullptr;
        Init(aTexture, aFps, aFrameSize, std::move(aClips));
    }
}

Animator::Animator(Orv::Sprite3DInstanceData* aTarget, Orv::Texture** aTexture, int aFps, int aFrameSize,
                   std::vector<AnimatorClip> aClips)
{
    if (aTexture != nullptr && aTarget != nullptr && *aTexture != nullptr)
    {
        myTargetInstance = aTarget;
        myTargetImage = nullptr;
        Init(aTexture, aFps, aFrameSize, std::move(aClips));
    }
}

Animator::Animator(Orv::Sprite3DInstanceData* aTarget, Orv::Texture** aTexture, int aFps, Orv::Vector2<int> aFrameSize,
                   std::vector<AnimatorClip> aClips)
{
    if (aTexture != nullptr && aTarget != nullptr && *aTexture != nullptr)
    {
        myTargetInstance = aTarget;
        myTargetImage = nullptr;
        Init(aTexture, aFps, aFrameSize, std::move(aClips));
    }
}

void Animator::Init(Orv::Texture** aTexture, int aFps, int aFrameSize, std::vector<AnimatorClip> aClips)
{
    myTexture = aTexture;
    myClips = std::move(aClips);
    myFps = aFps;
    BuildGrid(GetSheetSize(aTexture), {aFrameSize, aFrameSize});
    ResetPlayState();
}

void Animator::Init(Orv::Texture** aTexture, int aFps, Orv::Vector2<int> aFrameSize, std::vector<AnimatorClip> aClips)
{
    myTexture = aTexture;
    myClips = std::move(aClips);
    const Orv::Vector2<int> size = GetSheetSize(aTexture);
    if (aFrameSize.x > 0 && aFrameSize.y > 0)
    {
        ORV_ASSERT(size.x % aFrameSize.x == 0);
        ORV_ASSERT(size.y % aFrameSize.y == 0);
    }
    myFps = aFps;
    BuildGrid(size, aFrameSize);
    ResetPlayState();
}

void Animator::BuildGrid(Orv::Vector2<int> aSize, Orv::Vector2<int> aFrameSize)
{
    myFrames.clear();
    // A frame size of 0 or less, or a sheet without pixels, gives no cells rather than a division by zero.
    if (aFrameSize.x <= 0 || aFrameSize.y <= 0 || aSize.x <= 0 || aSize.y <= 0)
    {
        return;
    }
    const int columns = aSize.x / aFrameSize.x;
    const int rows = aSize.y / aFrameSize.y;
    const float width = static_cast<float>(aSize.x);
    const float height = static_cast<float>(aSize.y);
    const float frameWidth = static_cast<float>(aFrameSize.x);
    const float frameHeight = static_cast<float>(aFrameSize.y);
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            myFrames.push_back({column * frameWidth / width, row * frameHeight / height,
                                (column + 1) * frameWidth / width, (row + 1) * frameHeight / height});
        }
    }
}

void Animator::ResetPlayState()
{
    myIsPlaying = false;
    myCurrentFrame = 0;
    myLastFrameTime = 0.0f;
    myCurrentClip = 0;
}

void Animator::AddClip(const AnimatorClip& aClip)
{
    myClips.push_back(aClip);
}

void Animator::Play(std::string aClipName)
{
    for (size_t index = 0; index < myClips.size(); ++index)
    {
        if (myClips[index].myName != aClipName)
        {
            continue;
        }
        if (!myIsPlaying || static_cast<int>(index) != myCurrentClip)
        {
            myIsPlaying = true;
            myCurrentFrame = 0;
            myCurrentClip = static_cast<int>(index);
            myLastFrameTime = GameServices::GetTotalTime();
        }
        return;
    }
}

void Animator::Update()
{
    if (myCurrentClip < 0 || myCurrentClip >= static_cast<int>(myClips.size()) || !myIsPlaying)
    {
        return;
    }
    AnimatorClip& clip = myClips[static_cast<size_t>(myCurrentClip)];
    // Without frames, or without a positive rate, a clip never advances.
    if (clip.myFrames.empty() || myFps <= 0)
    {
        return;
    }
    const float now = GameServices::GetTotalTime();
    if (myLastFrameTime + 1.0f / static_cast<float>(myFps) > now)
    {
        return;
    }
    myLastFrameTime = now;
    myCurrentFrame += 1;
    if (myCurrentFrame < static_cast<int>(clip.myFrames.size()))
    {
        return;
    }
    if (clip.myLoop)
    {
        myCurrentFrame = 0;
        return;
    }
    myIsPlaying = false;
    Call(clip.myOnFinished);
}

const Orv::Vector4<float>* Animator::GetCurrentRect() const
{
    if (myCurrentClip < 0 || myCurrentClip >= static_cast<int>(myClips.size()))
    {
        return nullptr;
    }
    const AnimatorClip& clip = myClips[static_cast<size_t>(myCurrentClip)];
    if (myCurrentFrame < 0 || myCurrentFrame >= static_cast<int>(clip.myFrames.size()))
    {
        return nullptr;
    }
    // Frame numbers outside the grid (frame 0 written in data is stored as -1) are skipped.
    const int cell = clip.myFrames[static_cast<size_t>(myCurrentFrame)];
    if (cell < 0 || cell >= static_cast<int>(myFrames.size()))
    {
        return nullptr;
    }
    return &myFrames[static_cast<size_t>(cell)];
}

void Animator::ApplyFrame()
{
    const bool hasFrame =
        myIsPlaying && myCurrentClip >= 0 && myCurrentClip < static_cast<int>(myClips.size()) && myCurrentFrame >= 0 &&
        myCurrentFrame < static_cast<int>(myClips[static_cast<size_t>(myCurrentClip)].myFrames.size());
    if (hasFrame)
    {
        const Orv::Vector4<float>* rect = GetCurrentRect();
        if (rect == nullptr)
        {
            return;
        }
        if (myTargetInstance != nullptr)
        {
            myTargetInstance->myUVRect = *rect;
        }
        else if (myTargetImage != nullptr)
        {
            myTargetImage->myUVRect = *rect;
        }
        return;
    }
    const Orv::Vector4<float> blank{0.0f, 0.0f, 0.0f, 0.0f};
    if (myTargetImage != nullptr)
    {
        myTargetImage->myUVRect = blank;
    }
    else if (myTargetInstance != nullptr)
    {
        myTargetInstance->myUVRect = blank;
    }
}

void Animator::ApplyFrame(Orv::Sprite3DInstanceData* aInstance)
{
    if (aInstance == nullptr || !myIsPlaying)
    {
        return;
    }
    if (const Orv::Vector4<float>* rect = GetCurrentRect())
    {
        aInstance->myUVRect = *rect;
    }
}

std::string Animator::GetCurrentClipName() const
{
    if (myCurrentClip < 0 || myCurrentClip >= static_cast<int>(myClips.size()))
    {
        return "";
    }
    return myClips[static_cast<size_t>(myCurrentClip)].myName;
}

void Animator::SetTarget(Orv::Sprite3DInstanceData* aTarget, Orv::Texture** aTexture)
{
    myTargetInstance = aTarget;
    myTexture = aTexture;
}

void Animator::Stop()
{
    const bool wasPlaying = myIsPlaying;
    ResetPlayState();
    // The first clip's callback; an animator without clips has none to call.
    if (wasPlaying && !myClips.empty())
    {
        Call(myClips.front().myOnFinished);
    }
}
