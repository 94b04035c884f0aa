// The menus' shared pieces; see MenuSupport.h.
#include "MenuSupport.h"

#include "AudioManager.h"
#include "GameCursor.h"
#include "GameServices.h"
#include "SceneHandler.h"

#include "vesk/UI/CanvasRegistry.h"
#include "vesk/UI/UIElement.h"
#include "vesk/engine/Engine.h"
#include "vesk/input/InputManager.h"

#include <cstdarg>
#include <cstdio>

namespace Menu
{
namespace
{
// Indices for the audio manager's bus calls. ShowSettings and ApplySettings share them, so a
// slider writes to the same bus it was filled from.
constexpr int MUSIC_BUS = 1;
constexpr int SFX_BUS = 0;
} // namespace

void SetTimeScale(float aScale)
{
    if (Orv::Engine* engine = Orv::Engine::GetInstance())
    {
        engine->SetTimeScale(aScale);
    }
}

float GetTimeScale()
{
    const Orv::Engine* engine = Orv::Engine::GetInstance();
    return engine != nullptr ? engine->GetTimeScale() : 1.0f;
}

void SetFullscreen(bool aFullscreen)
{
    if (Orv::Engine* engine = Orv::Engine::GetInstance())
    {
        engine->SetFullscreen(aFullscreen);
    }
}

bool IsFullscreen()
{
    const Orv::Engine* engine = Orv::Engine::GetInstance();
    return engine != nullptr && engine->IsFullscreen();
}

void SetClearColor(const Orv::Color& aColor)
{
    if (Orv::Engine* engine = Orv::Engine::GetInstance())
    {
        engine->SetClearColor(aColor);
    }
}

void ChangeScene(const std::string& aSceneName)
{
    if (GameServices::mySceneHandler != nullptr)
    {
        GameServices::mySceneHandler->ChangeScene(aSceneName);
    }
}

bool IsChangingScene()
{
    return GameServices::mySceneHandler != nullptr && GameServices::mySceneHandler->IsChangingScene();
}

void HideCursor()
{
    if (GameServices::myCursor != nullptr)
    {
        GameServices::myCursor->SetVisible(false);
    }
}

void LoadCanvas(Canvas& aCanvas, Orv::StringId aName)
{
    // The caller gets no result: the canvas is left as it was, and the printed line is the one
    // sign of it.
    if (GameServices::myCanvasRegistry == nullptr)
    {
        std::printf("Failed to load canvas: %s\n", aName.GetString());
        return;
    }
    aCanvas.Load(aName, *GameServices::myCanvasRegistry);
}

Orv::UIElement* FindElement(Canvas& aCanvas, const std::string& aName)
{
    Canvas::Entry* entry = aCanvas.FindElement(aName);
    return entry != nullptr ? entry->myElement : nullptr;
}

bool IsShown(Canvas& aCanvas, const std::string& aName)
{
    const Orv::UIElement* element = FindElement(aCanvas, aName);
    // Reads the element's own hide flag alone, whatever the state of the canvas around it.
    return element != nullptr && !element->myCommon.myHide;
}

void SwitchMenu(Canvas& aCanvas, const std::string& aShow, const std::string& aHide, const std::string& aSelect)
{
    aCanvas.SetElementHidden(aShow, false);
    aCanvas.SetElementHidden(aHide, true);
    aCanvas.SelectElement(aSelect);
}

void SetAlpha(Orv::UIText* aText, float aAlpha)
{
    if (aText != nullptr)
    {
        aText->myTint.a = aAlpha;
    }
}

void SetAlpha(Orv::UIImage* aImage, float aAlpha)
{
    if (aImage != nullptr)
    {
        aImage->myTint.a = aAlpha;
    }
}

void SetTint(Orv::UIImage* aImage, float aValue)
{
    if (aImage != nullptr)
    {
        // All four channels take the value: 0 gives black with zero alpha, 0.5 a half-dark,
        // half-transparent image. SetAlpha, in contrast, leaves the colour alone.
        aImage->myTint = Orv::Color(aValue, aValue, aValue, aValue);
    }
}

void SetText(Orv::UIText* aText, const char* aFormat, ...)
{
    if (aText == nullptr)
    {
        return;
    }
    va_list arguments;
    va_start(arguments, aFormat);
    // The bound counts the terminator, so a text that is too long is cut and still ends properly.
    // It relies on myText being an array inside the element; for a pointer, sizeof would give the
    // size of the pointer.
    std::vsnprintf(aText->myText, sizeof(aText->myText), aFormat, arguments);
    va_end(arguments);
}

float GetAlpha(const Orv::UIText* aText)
{
    // A missing text reads as fully transparent, so fades that run only while some alpha is left
    // skip it.
    return aText != nullptr ? aText->myTint.a : 0.0f;
}

// Has to run before ApplySettings is polled: a selected slider is applied on each call, so one
// that had not been filled from the audio manager would overwrite the current volume.
void ShowSettings(Canvas& aCanvas)
{
    const AudioManager& audio = *AudioManager::GetInstance();
    if (Orv::UIToggle* toggle = aCanvas.GetToggle("FullscreenToggle"))
    {
        toggle->myIsOn = IsFullscreen();
    }
    const struct
    {
        const char* myName;
        float myValue;
    } sliders[] = {{"MasterVolumeSlider", audio.GetMasterVolume()},
                   {"MusicVolumeSlider", audio.GetBusVolume(MUSIC_BUS)},
                   {"SfxVolumeSlider", audio.GetBusVolume(SFX_BUS)}};
    for (const auto& slider : sliders)
    {
        if (Orv::UISlider* record = aCanvas.GetSlider(slider.myName))
        {
            record->myValue = slider.myValue;
        }
    }
}

// While a volume slider is selected this returns true on each call, so a caller that stops on
// true, as the pause menu does, does not reach the buttons it asks later.
bool ApplySettings(Canvas& aCanvas)
{
    AudioManager& audio = *AudioManager::GetInstance();
    if (aCanvas.IsButtonPressed("FullscreenToggle"))
    {
        SetFullscreen(aCanvas.GetToggleValue("FullscreenToggle"));
        return true;
    }
    const std::string selected = aCanvas.GetSelectedElementName();
    if (selected == "MasterVolumeSlider")
    {
        audio.SetMasterVolume(aCanvas.GetSliderValue(selected));
        return true;
    }
    if (selected == "MusicVolumeSlider")
    {
        audio.SetBusVolume(MUSIC_BUS, aCanvas.GetSliderValue(selected));
        return true;
    }
    if (selected == "SfxVolumeSlider")
    {
        audio.SetBusVolume(SFX_BUS, aCanvas.GetSliderValue(selected));
        return true;
    }
    return false;
}

int AskLevelButtons(Canvas& aCanvas)
{
    // All three are asked before the choice is made; folding the calls into the conditional would
    // leave some unasked. With the first and third pressed together the result is 3.
    const bool first = aCanvas.IsButtonPressed("Level1Button");
    const bool second = aCanvas.IsButtonPressed("Level2Button");
    const bool third = aCanvas.IsButtonPressed("Level3Button");
    return third ? 3 : second ? 2 : first ? 1 : 0;
}

bool SkipPrompt::Update()
{
    const float now = GameServices::GetTotalTime();
    if (now - myLastPress > myWindow && GetAlpha(myPrompt) != 0.0f)
    {
        // Takes a share of the alpha that is left, so the fade slows down as it nears 0: at a rate
        // of 5 and a frame of 0.02 s the factor is 0.9, giving 1, 0.9, 0.81.
        SetAlpha(myPrompt, (1.0f - myFadeRate * GameServices::GetUnscaledDeltaTime()) * GetAlpha(myPrompt));
    }
    if (!GameServices::myInputManager->IsAnyInputPressed())
    {
        return false;
    }
    // With a window of 0.5 s, presses at 10.0 and 10.4 skip. Presses at 10.0 and 10.6 do not: the
    // second falls through and opens a new window of its own.
    if (now - myLastPress < myWindow)
    {
        return true;
    }
    SetAlpha(myPrompt, 1.0f);
    myLastPress = now;
    return false;
}
} // namespace Menu
