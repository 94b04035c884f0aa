// The in-game pause menu ("PauseMenu"): Escape or pad Start stops the game clock and opens its canvas, from
// which the player resumes, changes the settings, picks a level (not in hardcore mode), returns to the title
// or quits. Its open state is what the rest of the game asks.
#pragma once

#include "BehaviourBase.h"
#include "Canvas.h"
#include "GameServices.h"

namespace Orv
{
struct UIElement;
struct UIText;
} // namespace Orv

class PauseMenuBehaviour : public BehaviourBase
{
public:
    // Whether the pause menu is open; the player stands still while it is.
    static bool IsPaused() { return gIsPaused; }

    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override;
    void Update() override;

    Canvas& GetCanvas() { return myCanvas; }

private:
    void Open();
    void Resume();
    // Step after step of the open menu; false when the update ends here.
    bool ActOnButtons();
    // Back to full volume and every level and pause sound stopped: before leaving the level. The caller restarts
    // the clock.
    void Leave();
    void FadeNotice();
    void ShowSelectedLevel();

    Canvas myCanvas;
    Orv::UIElement* myLevelIndicator = nullptr;
    Orv::UIElement* myLevelButtons[3] = {};
    Orv::UIText* myLevelText = nullptr;
    Orv::UIText* myDisabledNotice = nullptr;
    float myNoticeStart = 0.0f;
    float myNoticeDuration = 60.0f;
    // The time scale the menu found when it opened: resuming gives it back, so a world that was stopped behind
    // another screen stays stopped.
    float myScaleAtOpening = 1.0f;
};
