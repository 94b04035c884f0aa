// The splash screen ("SplashScreenLoader"): switches the window to full screen and fades the three logos of its
// canvas in and out one after the other, the second one animated, then changes to the title scene.
#pragma once

#include "Animator.h"
#include "BehaviourBase.h"
#include "Canvas.h"

#include <vector>

namespace Orv
{
struct UIImage;
}

class SplashScreenBehaviour : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    void Render() override;

    // A logo the canvas lacks stays in the list as null, so every hold time keeps its logo.
    const std::vector<Orv::UIImage*>& GetLogos() const { return myLogos; }
    int GetCurrentLogo() const { return myCurrentLogo; }

private:
    Canvas myCanvas;
    std::vector<Orv::UIImage*> myLogos;
    std::vector<float> myHoldTimes;
    float myFadeTime = 0.75f;
    float myTimer = 0.0f;
    int myCurrentLogo = 0;
    Animator myAnimator;
};
