// The scrolling credits; see ScrollingCredits.h.
#include "ScrollingCredits.h"

#include "AudioManager.h"
#include "BehaviourRegistry.h"
#include "GameServices.h"

#include "vesk/UI/UIElement.h"

// Moves both elements by the same step each frame, so the gap between them stays constant. Nothing
// here ends the scroll: without a skip it runs on until another behaviour changes the scene.
REGISTER_BEHAVIOUR_ROW(27, ScrollingCredits);

namespace
{
constexpr float PROMPT_FADE_RATE = 2.0f;

float GetY(const Orv::UIElement* aElement)
{
    // The 0 for a missing element is never written anywhere, as SetY skips the same null pointer.
    return aElement != nullptr ? aElement->myCommon.myPosition.y : 0.0f;
}

void SetY(Orv::UIElement* aElement, float aY)
{
    if (aElement != nullptr)
    {
        aElement->myCommon.myPosition.y = aY;
    }
}
} // namespace

void ScrollingCredits::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                            std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    Menu::LoadCanvas(myCanvas, Orv::StringRegistry::RegisterOrGetString("CreditsCanvas"));
    myFirst = Menu::FindElement(myCanvas, "Credits1");
    mySecond = Menu::FindElement(myCanvas, "Credits2");
    // Read before the first Update moves anything; the destructor writes these heights back.
    myFirstStartY = GetY(myFirst);
    mySecondStartY = GetY(mySecond);
    mySkip.myPrompt = myCanvas.GetText("SkipPromptText");
    mySpeed = GetProperty<float>("Speed");
    mySkip.myFadeRate = PROMPT_FADE_RATE;
    mySkip.myWindow = 0.5f;
}

void ScrollingCredits::Update()
{
    if (mySkip.Update())
    {
        Menu::ChangeScene("TitleScene.kvs");
        // CreditsPlayer started this sound and stops it only at the end of its walk, so a skip has
        // to stop it here.
        AudioManager::GetInstance()->Stop(SOUND_OUTRO, false);
    }
    // The same scaled frame time as the walk uses, so both slow down or stop together.
    const float step = GameServices::GetDeltaTime() * mySpeed;
    SetY(myFirst, GetY(myFirst) + step);
    SetY(mySecond, GetY(mySecond) + step);
}

ScrollingCredits::~ScrollingCredits()
{
    // At exit the registry that owns the elements may already be gone.
    if (GameServices::myShouldQuit)
    {
        return;
    }
    SetY(myFirst, myFirstStartY);
    SetY(mySecond, mySecondStartY);
}
