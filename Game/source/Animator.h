// Sprite-sheet animation: named clips of frame numbers into a texture cut into a grid of equal cells, stepped on
// the game's scaled clock and written into the UV rectangle of a world sprite or a UI image.
#pragma once

#include "vesk/Math/Vector.h"

#include <functional>
#include <string>
#include <vector>

namespace Orv
{
class Texture;
struct Sprite2DInstanceData;
struct Sprite3DInstanceData;
} // namespace Orv

struct AnimatorClip
{
    AnimatorClip() = default;
    // Frame numbers are written 1-based (1 is the sheet's first cell) and stored 0-based.
    AnimatorClip(std::string aName, std::vector<int> aFrames, const bool& aLoop, std::function<void()> aOnFinished);

    std::string myName;
    std::vector<int> myFrames;
    bool myLoop = false;
    // Called when a non-looping clip passes its last frame; may be empty.
    std::function<void()> myOnFinished;
};

class Animator
{
public:
    Animator() = default;
    // Each form needs its target, the texture slot and the texture in it; otherwise the animator stays empty.
    Animator(Orv::Sprite2DInstanceData* aTargetImage, Orv::Texture** aTexture, int aFps, int aFrameSize,
             std::vector<AnimatorClip> aClips);
    Animator(Orv::Sprite3DInstanceData* aTarget, Orv::Texture** aTexture, int aFps, int aFrameSize,
             std::vector<AnimatorClip> aClips);
    Animator(Orv::Sprite3DInstanceData* aTarget, Orv::Texture** aTexture, int aFps, Orv::Vector2<int> aFrameSize,
             std::vector<AnimatorClip> aClips);
    Animator(Animator&&) = default;
    Animator& operator=(Animator&&) = default;

    // Builds the grid from the texture's pixel size and resets the play state. The square form checks nothing;
    // the other reports a sheet that is not a whole number of cells.
    void Init(Orv::Texture** aTexture, int aFps, int aFrameSize, std::vector<AnimatorClip> aClips);
    void Init(Orv::Texture** aTexture, int aFps, Orv::Vector2<int> aFrameSize, std::vector<AnimatorClip> aClips);

    void AddClip(const AnimatorClip& aClip);
    // Starts the named clip; an unknown name is ignored and the clip already playing is not restarted.
    void Play(std::string aClipName);
    // At most one frame step per call, on the scaled clock.
    void Update();
    // Writes the current cell into the animator's own target; blanks it when nothing is playing.
    void ApplyFrame();
    // Writes the current cell into aInstance while playing; leaves it alone otherwise.
    void ApplyFrame(Orv::Sprite3DInstanceData* aInstance);
    // Replaces the world target and the texture slot; the grid stays.
    void SetTarget(Orv::Sprite3DInstanceData* aTarget, Orv::Texture** aTexture);
    void Stop();

    int GetCurrentFrame() const { return myCurrentFrame; }
    bool IsPlaying() const { return myIsPlaying; }
    // The name of the current clip (the last one played, or the first after Init); "" without clips.
    std::string GetCurrentClipName() const;
    // Cells of the grid as (left, top, right, bottom), row-major.
    const std::vector<Orv::Vector4<float>>& GetFrames() const { return myFrames; }

private:
    void BuildGrid(Orv::Vector2<int> aSize, Orv::Vector2<int> aFrameSize);
    // The current cell, or null when there is no valid clip, frame or cell.
    const Orv::Vector4<float>* GetCurrentRect() const;
    void ResetPlayState();

    Orv::Sprite3DInstanceData* myTargetInstance = nullptr;
    Orv::Sprite2DInstanceData* myTargetImage = nullptr;
    Orv::Texture** myTexture = nullptr;
    std::vector<AnimatorClip> myClips;
    std::vector<Orv::Vector4<float>> myFrames;
    int myCurrentClip = 0;
    int myCurrentFrame = 0;
    float myLastFrameTime = 0.0f;
    int myFps = 0;
    bool myIsPlaying = false;
};
