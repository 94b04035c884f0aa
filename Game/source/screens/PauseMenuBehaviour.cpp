// The pause menu; see PauseMenuBehaviour.h.
#include "PauseMenuBehaviour.h"

#include "AudioManager.h"
#include "BehaviourRegistry.h"
#include "MenuSupport.h"

#include "vesk/UI/UIElement.h"
#include "vesk/input/InputManager.h"

#include <iostream>

// Works as two states told apart by whether the canvas is hidden: Open shows it and stops the
// clock, Resume undoes that. While it is open, Update handles closing, then the first control that
// acts, then the notice and the level display; ActOnButtons can end the frame before those last
// two. Leaving for another scene goes through Leave instead of Resume, so the clock is then set to
// 1 and not to the saved scale.
REGISTER_BEHAVIOUR_ROW(7, PauseMenuBehaviour);

namespace
{
constexpr int KEY_ESCAPE = 0x1B;
// Muted while the menu is open, not stopped, so Resume brings them back by volume alone.
constexpr SoundId AMBIENCE_LOOPS[] = {SOUND_LEVEL_1_MUSIC, SOUND_WIND,         SOUND_RAIN,
                                      SOUND_BIRB,          SOUND_BOOTS_KNIGHT, SOUND_LEVEL_2_MUSIC,
                                      SOUND_LEVEL_3_MUSIC, SOUND_LEVEL_4_MUSIC};
// Every sound of the level that leaving it stops, in this order.
constexpr SoundId LEVEL_SOUNDS[] = {SOUND_LEVEL_1_MUSIC, SOUND_LEVEL_2_MUSIC, SOUND_LEVEL_3_MUSIC,
                                    SOUND_LEVEL_4_MUSIC, SOUND_WIND,          SOUND_RAIN,
                                    SOUND_BIRB,          SOUND_BOOTS_KNIGHT,  SOUND_PAUSE_MENU};
const char* LEVEL_BUTTONS[] = {"Level1Button", "Level2Button", "Level3Button"};

void SetAmbienceVolume(float aVolume)
{
    for (const SoundId id : AMBIENCE_LOOPS)
    {
        AudioManager::GetInstance()->SetSoundVolume(id, aVolume);
    }
}

bool IsOpenOrClosePressed()
{
    const Orv::InputManager& input = *GameServices::myInputManager;
    return input.IsKeyPressed(KEY_ESCAPE) || input.IsPadButtonPressed(Orv::PadButton::Start);
}

} // namespace

void PauseMenuBehaviour::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                              std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    Menu::LoadCanvas(myCanvas, GetProperty<Orv::StringId>("CanvasName"));
    myCanvas.SelectElement("ResumeButton");
    Menu::ShowSettings(myCanvas);
    myCanvas.SetHidden(true);
    // Canvases outlive the scene, and a level picked in this group leaves without Resume, so the
    // group can still be open from an earlier visit.
    myCanvas.SetElementHidden("LevelSelectMenu", true);
    myCanvas.SetElementHidden("MainMenu", false);

    myLevelIndicator = Menu::FindElement(myCanvas, "LevelSelectedIndicator");
    for (int i = 0; i < 3; ++i)
    {
        myLevelButtons[i] = Menu::FindElement(myCanvas, LEVEL_BUTTONS[i]);
    }
    myLevelText = myCanvas.GetText("CurrentLevelText");
    myDisabledNotice = myCanvas.GetText("LevelselectDisabledText");
    Menu::SetAlpha(myDisabledNotice, 0.0f);
    myNoticeDuration = 60.0f;
    // Leaving for another scene does not clear the flag, so a new menu has to.
    gIsPaused = false;
}

void PauseMenuBehaviour::Update()
{
    if (Menu::IsChangingScene())
    {
        return;
    }
    if (myCanvas.IsHidden())
    {
        if (IsOpenOrClosePressed())
        {
            Open();
        }
        // Ends the frame after opening as well: the press that opened the menu would otherwise be
        // read again below and close it.
        return;
    }
    if (IsOpenOrClosePressed() || myCanvas.IsButtonPressed("ResumeButton"))
    {
        Resume();
    }
    // False means that a scene change was asked for or that the hardcore notice was just raised;
    // the notice then gets its first fade step on the next frame.
    if (!ActOnButtons())
    {
        return;
    }
    FadeNotice();
    ShowSelectedLevel();
}

void PauseMenuBehaviour::Open()
{
    myCanvas.SetHidden(false);
    gIsPaused = true;
    // Read before the clock is stopped: in the other order 0 would be saved, and resuming would
    // leave the world frozen.
    myScaleAtOpening = Menu::GetTimeScale();
    Menu::SetTimeScale(0.0f);
    AudioManager& audio = *AudioManager::GetInstance();
    if (audio.IsPlaying(SOUND_PAUSE_MENU))
    {
        return;
    }
    SetAmbienceVolume(0.0f);
    audio.Play(SOUND_PAUSE_MENU, false);
}

void PauseMenuBehaviour::Resume()
{
    Menu::HideCursor();
    myCanvas.SetHidden(true);
    gIsPaused = false;
    Menu::SetAlpha(myDisabledNotice, 0.0f);
    SetAmbienceVolume(1.0f);
    AudioManager::GetInstance()->Stop(SOUND_PAUSE_MENU, true);
    // Puts the main group back, so the next opening starts there with the Resume button selected.
    if (Menu::IsShown(myCanvas, "LevelSelectMenu"))
    {
        myCanvas.SetElementHidden("LevelSelectMenu", true);
        myCanvas.SetElementHidden("MainMenu", false);
    }
    else if (Menu::IsShown(myCanvas, "SettingsMenu"))
    {
        myCanvas.SetElementHidden("SettingsMenu", true);
        myCanvas.SetElementHidden("MainMenu", false);
    }
    myCanvas.SelectElement("ResumeButton");
    Menu::SetTimeScale(myScaleAtOpening);
    myCanvas.ClearSliderEdit();
}

// Each control that acts returns at once, so one press cannot switch menus twice in a frame. The
// level select button is refused in hardcore mode.
bool PauseMenuBehaviour::ActOnButtons()
{
    const bool padB = GameServices::myInputManager->IsPadButtonPressed(Orv::PadButton::B);
    if (myCanvas.IsButtonPressed("SettingsButton"))
    {
        Menu::SwitchMenu(myCanvas, "SettingsMenu", "MainMenu", "BackButtonSettings");
        return true;
    }
    // Pad B stands in for a back button only while that button's own group is shown.
    if (myCanvas.IsButtonPressed("BackButtonSettings") || (padB && Menu::IsShown(myCanvas, "SettingsMenu")))
    {
        Menu::SwitchMenu(myCanvas, "MainMenu", "SettingsMenu", "SettingsButton");
        return true;
    }
    if (myCanvas.IsButtonPressed("LevelSelectButton"))
    {
        if (gHardcoreMode)
        {
            Menu::SetAlpha(myDisabledNotice, 1.0f);
            // Unscaled time, because the scaled clock stands still while the menu is open.
            myNoticeStart = GameServices::GetUnscaledTotalTime();
            return false;
        }
        Menu::SwitchMenu(myCanvas, "LevelSelectMenu", "MainMenu", "BackButtonLevelSelect");
        return true;
    }
    if (myCanvas.IsButtonPressed("BackButtonLevelSelect") || (padB && Menu::IsShown(myCanvas, "LevelSelectMenu")))
    {
        Menu::SwitchMenu(myCanvas, "MainMenu", "LevelSelectMenu", "LevelSelectButton");
        return true;
    }
    if (Menu::ApplySettings(myCanvas))
    {
        return true;
    }
    if (myCanvas.IsButtonPressed("QuitButton"))
    {
        GameServices::Quit();
        return true;
    }
    if (myCanvas.IsButtonPressed("TitlescreenButton"))
    {
        Leave();
        Menu::ChangeScene("TitleScene.kvs");
        // The scale belongs to the engine, not to the scene: without this the title would start
        // with the clock at 0.
        Menu::SetTimeScale(1.0f);
        return false;
    }
    // Asked once each: every true answer plays the press sound.
    if (const int level = Menu::AskLevelButtons(myCanvas); level != 0)
    {
        Leave();
        Menu::SetTimeScale(1.0f);
        // Stored before the change is asked for, so the choice is in place when the new scene
        // reads it.
        gSelectedLevel = level;
        Menu::ChangeScene("MainGame.kvs");
        return false;
    }
    return true;
}

void PauseMenuBehaviour::Leave()
{
    Menu::HideCursor();
    // Open set these to 0, and Resume, which otherwise raises them, does not run on this path.
    SetAmbienceVolume(1.0f);
    for (const SoundId id : LEVEL_SOUNDS)
    {
        AudioManager::GetInstance()->Stop(id, true);
    }
}

void PauseMenuBehaviour::FadeNotice()
{
    if (Menu::GetAlpha(myDisabledNotice) <= 0.0f)
    {
        return;
    }
    // The factor 1 - t is applied to the alpha already reduced, so the steps compound and the
    // notice is gone long before the 60 s are over: at 60 frames a second the alpha is about 0.6
    // after 1 s and 0.13 after 2 s.
    const float t = (GameServices::GetUnscaledTotalTime() - myNoticeStart) / myNoticeDuration;
    std::cout << "lerp time " << t << std::endl;
    Menu::SetAlpha(myDisabledNotice, (1.0f - t) * Menu::GetAlpha(myDisabledNotice));
}

void PauseMenuBehaviour::ShowSelectedLevel()
{
    if (!Menu::IsShown(myCanvas, "LevelSelectMenu"))
    {
        return;
    }
    const std::string selected = myCanvas.GetSelectedElementName();
    int level = 0;
    for (int i = 0; i < 3; ++i)
    {
        // A name that does not match keeps the level found so far: "Level2Button" ends as 2, and
        // any other element, such as the back button, leaves 0.
        level = selected == LEVEL_BUTTONS[i] ? i + 1 : level;
    }
    if (level == 0)
    {
        if (myLevelIndicator != nullptr)
        {
            myLevelIndicator->myCommon.myHide = true;
        }
        Menu::SetText(myLevelText, "Select Level");
        return;
    }
    if (myLevelIndicator != nullptr && myLevelButtons[level - 1] != nullptr)
    {
        myLevelIndicator->myCommon.myHide = false;
        // Only the height is copied, so the indicator keeps its own x while it follows the
        // selected button.
        myLevelIndicator->myCommon.myPosition.y = myLevelButtons[level - 1]->myCommon.myPosition.y;
    }
    Menu::SetText(myLevelText, "Level %d", level);
}
