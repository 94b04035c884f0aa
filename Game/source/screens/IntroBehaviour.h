// The intro ("IntroLoader"): five story slides of its canvas shown one over the other, 2.5 s each, then the
// main game. Two presses within half a second skip it; the first press shows a prompt.
#pragma once

#include "BehaviourBase.h"
#include "Canvas.h"
#include "MenuSupport.h"

#include <vector>

namespace Orv
{
struct UIImage;
}

class IntroBehaviour : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;

    int GetCurrentSlide() const { return myCurrentSlide; }

private:
    Canvas myCanvas;
    // A slide the canvas lacks stays as null, so the others keep their times.
    std::vector<Orv::UIImage*> mySlides;
    Menu::SkipPrompt mySkip;
    int myCurrentSlide = 0;
    float mySlideTimer = 0.0f;
};
