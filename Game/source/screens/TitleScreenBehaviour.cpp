// The title screen; see TitleScreenBehaviour.h.
#include "TitleScreenBehaviour.h"

#include "AudioManager.h"
#include "BehaviourRegistry.h"
#include "GameServices.h"
#include "MenuSupport.h"

#include "vesk/graphics/Camera.h"
#include "vesk/input/InputManager.h"

// Runs the main menu as a set of sub menus on one canvas, of which button presses show one and
// hide another. Init loads the canvas and resets the run's counters; each Update keeps the music
// going and lets ActOnMenu carry out at most one action. Play and StartLevel set the global run
// settings first and ask for the scene change last, since behaviours of the next scene read them
// in their Init. Once a change is under way, Update does nothing more.
REGISTER_BEHAVIOUR_ROW(13, TitleScreenBehaviour);

namespace
{
constexpr int KEY_ESCAPE = 0x1B;
// The title scene's backdrop and clouds are laid out for the camera at the origin at its usual distance; a run
// that comes back to the title leaves it wherever the level had it.
constexpr Orv::Vector3<float> CAMERA_POSITION{0.0f, 0.0f, -2125.0f};
} // namespace

void TitleScreenBehaviour::Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
                                std::shared_ptr<Orv::SceneObject> aSceneObject)
{
    BehaviourBase::Init(aProperties, std::move(aSceneObject));
    Menu::SetClearColor(Orv::Color(0.0f, 0.0f, 0.0f, 1.0f));
    if (GameServices::myCamera != nullptr)
    {
        GameServices::myCamera->GetTransform().SetTranslation(CAMERA_POSITION);
    }
    Menu::LoadCanvas(myCanvas, GetProperty<Orv::StringId>("CanvasName"));
    myCanvas.SelectElement("PlayButton");
    Menu::ShowSettings(myCanvas);
    myCanvas.SetElementHidden("PlaymodeMenu", true);
    myCanvas.SetElementHidden("LevelSelectMenu", true);
    myCanvas.SetElementHidden("MainMenu", false);
    // Selected after the menus are shown and hidden, so the focus ends on the play button of the
    // visible main menu.
    myCanvas.SelectElement("PlayButton");
    // These counters are globals and outlive the scene, so without the reset a new run would go on
    // counting from the last one.
    gDeathCount = 0;
    gPlayTime = 0.0f;
}

void TitleScreenBehaviour::Update()
{
    // Play and StartLevel stop the menu music; without this return the next update would find it
    // silent and start it again during the change, and a second press could ask for another scene.
    if (Menu::IsChangingScene())
    {
        return;
    }
    AudioManager& audio = *AudioManager::GetInstance();
    if (!audio.IsPlaying(SOUND_MAIN_MENU))
    {
        audio.Play(SOUND_MAIN_MENU, false);
    }
    ActOnMenu();
}

void TitleScreenBehaviour::ActOnMenu()
{
    const Orv::InputManager& input = *GameServices::myInputManager;
    const bool padB = input.IsPadButtonPressed(Orv::PadButton::B);
    // The first row that holds acts.
    const struct
    {
        const char* myButton;
        const char* myMenu;
        const char* myBackButton;
    } subMenus[] = {{"SettingsButton", "SettingsMenu", "BackButtonSettings"},
                    {"LevelSelectButton", "LevelSelectMenu", "BackButtonLevelSelect"},
                    {"CreditsButton", "CreditsMenu", "BackButtonCredits"}};
    for (const auto& subMenu : subMenus)
    {
        // Opening puts the focus on the sub menu's back button, and going back puts it on the
        // button that opened it.
        if (myCanvas.IsButtonPressed(subMenu.myButton))
        {
            Menu::SwitchMenu(myCanvas, subMenu.myMenu, "MainMenu", subMenu.myBackButton);
            return;
        }
        if (myCanvas.IsButtonPressed(subMenu.myBackButton) || (padB && Menu::IsShown(myCanvas, subMenu.myMenu)))
        {
            Menu::SwitchMenu(myCanvas, "MainMenu", subMenu.myMenu, subMenu.myButton);
            return;
        }
    }
    if (myCanvas.IsButtonPressed("PlayButton"))
    {
        Menu::SwitchMenu(myCanvas, "PlaymodeMenu", "MainMenu", "EasyButton");
        return;
    }
    // B gets here only if none of the three sub menus above took it. Escape closes nothing but the
    // play mode menu.
    if (padB || (input.IsKeyPressed(KEY_ESCAPE) && Menu::IsShown(myCanvas, "PlaymodeMenu")))
    {
        Menu::SwitchMenu(myCanvas, "MainMenu", "PlaymodeMenu", "PlayButton");
        return;
    }
    if (Menu::ApplySettings(myCanvas))
    {
        return;
    }
    if (myCanvas.IsButtonPressed("QuitButton"))
    {
        GameServices::Quit();
        return;
    }
    if (myCanvas.IsButtonPressed("EasyButton") || myCanvas.IsButtonPressed("HardcoreButton"))
    {
        Play();
        return;
    }
    // Level 0 means that no level button was pressed.
    if (const int level = Menu::AskLevelButtons(myCanvas); level != 0)
    {
        StartLevel(level);
    }
}

void TitleScreenBehaviour::Play()
{
    Menu::HideCursor();
    AudioManager& audio = *AudioManager::GetInstance();
    if (audio.IsPlaying(SOUND_MAIN_MENU))
    {
        audio.Stop(SOUND_MAIN_MENU, false);
        audio.Play(SOUND_TRANSITION, false);
    }
    // Asked once more: a hardcore choice plays the press sound a second time.
    gHardcoreMode = myCanvas.IsButtonPressed("HardcoreButton");
    Menu::ChangeScene("IntroScene.kvs");
}

// Skips the intro and the transition sound, and switches hardcore off, which an earlier run may
// have left on.
void TitleScreenBehaviour::StartLevel(int aLevel)
{
    gHardcoreMode = false;
    Menu::HideCursor();
    AudioManager& audio = *AudioManager::GetInstance();
    if (audio.IsPlaying(SOUND_MAIN_MENU))
    {
        audio.Stop(SOUND_MAIN_MENU, false);
    }
    gSelectedLevel = aLevel;
    Menu::ChangeScene("MainGame.kvs");
}
