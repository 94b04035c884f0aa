// What the menu and screen behaviours share: the engine calls they make (safe without an engine), the element
// writes they make through look-ups that can come back empty, the settings rows of the title and pause menus,
// and the two-press skip rule of the intro and the credits.
#pragma once

#include "Canvas.h"

#include "vesk/Math/Color.h"

#include <string>

namespace Orv
{
struct UIText;
struct UIImage;
struct UIElement;
} // namespace Orv

namespace Menu
{
// The engine's settings, or nothing without an engine: a time scale of 1 and a window that is not fullscreen.
void SetTimeScale(float aScale);
float GetTimeScale();
void SetFullscreen(bool aFullscreen);
bool IsFullscreen();
void SetClearColor(const Orv::Color& aColor);

// The scene handler's change and its fade; without a scene handler nothing changes.
void ChangeScene(const std::string& aSceneName);
bool IsChangingScene();
// Keyboard and pad choices leave the game's cursor hidden until the mouse moves.
void HideCursor();

// Loads the canvas named by the behaviour's "CanvasName" (or a fixed name) from the game's registry.
void LoadCanvas(Canvas& aCanvas, Orv::StringId aName);

// The element of that name, or null.
Orv::UIElement* FindElement(Canvas& aCanvas, const std::string& aName);
// Shown means present and not hidden: a sub-menu the canvas lacks is never open.
bool IsShown(Canvas& aCanvas, const std::string& aName);
// Shows one group, hides the other and selects an element: every sub-menu switch.
void SwitchMenu(Canvas& aCanvas, const std::string& aShow, const std::string& aHide, const std::string& aSelect);

// Writes through look-ups that found nothing are skipped.
void SetAlpha(Orv::UIText* aText, float aAlpha);
void SetAlpha(Orv::UIImage* aImage, float aAlpha);
void SetTint(Orv::UIImage* aImage, float aValue);
// The text, cut to the element's 128 characters.
void SetText(Orv::UIText* aText, const char* aFormat, ...);
float GetAlpha(const Orv::UIText* aText);

// The fullscreen toggle and the three volume sliders show the engine's and the audio manager's values.
void ShowSettings(Canvas& aCanvas);
// The settings rows of both menus, in their order: the fullscreen toggle when pressed, then the slider that is
// selected, which applies its value every frame. True when one of them acted.
bool ApplySettings(Canvas& aCanvas);

// Asks each of the three level buttons once (each true answer plays the press sound) and gives the highest
// level pressed, or 0.
int AskLevelButtons(Canvas& aCanvas);

// Two presses of any input within the window skip; the first shows the prompt, which fades once the window has
// passed. The window runs on the scaled total time, the fade on the unscaled frame time.
struct SkipPrompt
{
    // True on the press that skips.
    bool Update();

    Orv::UIText* myPrompt = nullptr;
    float myFadeRate = 0.0f;
    float myLastPress = 0.0f;
    float myWindow = 0.5f;
};
} // namespace Menu
