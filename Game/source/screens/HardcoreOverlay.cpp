// The hardcore overlay; see HardcoreOverlay.h.
#include "HardcoreOverlay.h"

#include "BehaviourRegistry.h"
#include "GameServices.h"
#include "MenuSupport.h"

#include <cmath>

// Rewrites two canvas texts each frame from the global death count and play time, keeping no
// counters of its own. Init finds the texts that Update writes.
REGISTER_BEHAVIOUR_ROW(29, HardcoreOverlay);

void HardcoreOverlay::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                           std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    if (!gHardcoreMode)
    {
        return;
    }
    Menu::LoadCanvas(myCanvas, Orv::StringRegistry::RegisterOrGetString("HardcoreOverlayCanvas"));
    myDeathText = myCanvas.GetText("DeathCounterText");
    myTimeText = myCanvas.GetText("TimeText");
}

void HardcoreOverlay::Update()
{
    // During a scene change the texts keep the last values written.
    if (!gHardcoreMode || Menu::IsChangingScene())
    {
        return;
    }
    Menu::SetText(myDeathText, "Deaths: %d", gDeathCount);
    // The seconds are printed to two decimals after the minutes were floored, so 59.999 s reads "60.00 s".
    const float seconds = gPlayTime;
    const float hours = std::floor(seconds / 3600.0f);
    // The modulo leaves the minutes within the hour: 3725.5 s gives 1 h, then 62.09 mod 60 floored
    // to 2 m, and 5.50 s.
    const float minutes = std::floor(std::fmod(seconds / 60.0f, 60.0f));
    Menu::SetText(myTimeText, "Playtime: %.0f h %.0f m %.2f s", static_cast<double>(hours),
                  static_cast<double>(minutes), static_cast<double>(std::fmod(seconds, 60.0f)));
}
