// The scrolling credits ("ScrollingCredits"): two elements of "CreditsCanvas" move up or down at a set speed
// while the credits walk runs. Two presses within half a second go back to the title.
#pragma once

#include "BehaviourBase.h"
#include "Canvas.h"
#include "MenuSupport.h"

namespace Orv
{
struct UIElement;
}

class ScrollingCredits : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;
    // Canvases live for the whole run: the two elements go back to where they started, so the credits start
    // from the top again on the next viewing.
    ~ScrollingCredits() override;

private:
    Canvas myCanvas;
    Orv::UIElement* myFirst = nullptr;
    Orv::UIElement* mySecond = nullptr;
    Menu::SkipPrompt mySkip;
    float mySpeed = 0.0f;
    float myFirstStartY = 0.0f;
    float mySecondStartY = 0.0f;
};
