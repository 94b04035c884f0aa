// The rain ("RainForeground"): a grid of animated rain sprites and a wide tint quad that fade in while the
// camera is inside the rain band (18250, 28400) and out outside it; the scene's rain particle emitters fade with
// them. The fade runs on the scaled clock, so it stops while the game is paused.
#pragma once

#include "Animator.h"
#include "BehaviourBase.h"

#include "vesk/Math/Color.h"
#include "vesk/drawers/SpriteData.h"

#include <vector>

class RainForeground : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;

    const std::vector<Orv::Sprite3DInstanceData>& GetTiles() const { return myRainTiles; }
    const Orv::Sprite3DInstanceData& GetTintSprite() const { return myTintSprite; }
    bool IsOutsideBand() const { return myIsOutsideBand; }
    float GetRainAlpha() const { return myRainAlpha; }

private:
    std::vector<Orv::Sprite3DInstanceData> myRainTiles;
    Orv::SpriteSharedData myRainSpriteData;
    Orv::SpriteSharedData myTintSpriteData;
    Orv::Sprite3DInstanceData myTintSprite;
    // Starts false: before the first update the rain counts as inside the band.
    bool myIsOutsideBand = false;
    float myBandTop = 28400.0f;
    float myBandBottom = 18250.0f;
    float myFadeSpeed = 1.0f;
    Orv::Color myTintColor{0.0f, 0.0f, 0.0f, 0.0f};
    float myRainAlpha = 0.0f;
    Animator myAnimator;
};
