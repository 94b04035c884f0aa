// The title screen: a new run's counters, the title music, the play modes into the intro, the level select into
// the main game, the sub-menus and their ways back, the settings and quitting; and no second scene change while
// the first one fades.
#include "ScreenLevel.h"

#include "TitleScreenBehaviour.h"

using namespace ScreenTest;

namespace
{
// Builds a small canvas and a scene around it, then drives the real title screen with key and pad
// input and compares selection, visibility, sounds, global run state and the scene name. Each row
// gives its parent's index and the neighbours above and below, with -1 for none, so the order of
// the rows matters: inserting one shifts every later index. The numbers of key presses in the
// tests follow these links; from PlayButton (1), two downs pass SettingsButton (2) and reach
// LevelSelectButton (3).
const std::vector<std::string> TITLE_CANVAS = {
    Group("MainMenu"),                           // 0
    Button("PlayButton", 0, -1, 2, 300.0f),      // 1
    Button("SettingsButton", 0, 1, 3, 150.0f),   // 2
    Button("LevelSelectButton", 0, 2, 4, 0.0f),  // 3
    Button("CreditsButton", 0, 3, 5, -150.0f),   // 4
    Button("QuitButton", 0, 4, -1, -300.0f),     // 5
    Group("PlaymodeMenu"),                       // 6
    Button("EasyButton", 6, -1, 8),              // 7
    Button("HardcoreButton", 6, 7, -1),          // 8
    Group("SettingsMenu", true),                 // 9
    Button("BackButtonSettings", 9, -1, 11),     // 10
    Toggle("FullscreenToggle", 9, 10, 12),       // 11
    Slider("MasterVolumeSlider", 9, 11, 13),     // 12
    Slider("MusicVolumeSlider", 9, 12, 14),      // 13
    Slider("SfxVolumeSlider", 9, 13, -1),        // 14
    Group("LevelSelectMenu"),                    // 15
    Button("BackButtonLevelSelect", 15, -1, 17), // 16
    Button("Level1Button", 15, 16, 18),          // 17
    Button("Level2Button", 15, 17, 19),          // 18
    Button("Level3Button", 15, 18, -1),          // 19
    Group("CreditsMenu", true),                  // 20
    Button("BackButtonCredits", 20, -1, -1),     // 21
};

class TitleScreenTest : public ScreenLevelTest
{
protected:
    // The canvas file is written and the loader placed before the scene loads, since the loader
    // finds the canvas by the name given here. Globals that a test wants the title screen to meet
    // at its start must be set before this call.
    void LoadTitle()
    {
        myFolder.Write("TitleCanvas.canvas", CanvasJson(TITLE_CANVAS));
        Place("TitleScreenLoader", "Title", 0.0f, 0.0f, {{"CanvasName", "StringId", "\"TitleCanvas\""}});
        LoadFresh("TitleScene.kvs");
    }
    // Looked up on every call rather than kept, so the helpers below stay valid when a test loads
    // the scene again.
    TitleScreenBehaviour& Title() const { return Only<TitleScreenBehaviour>(); }
    Canvas& Menu() const { return Title().GetCanvas(); }
    std::string Selected() const { return Menu().GetSelectedElementName(); }
    bool IsShown(const std::string& aName) const { return !Menu().IsElementHidden(aName); }
    void Keys(WPARAM aKey, int aCount)
    {
        for (int i = 0; i < aCount; ++i)
        {
            Key(aKey);
        }
    }
    // The audio manager is a singleton and outlives a scene load, so looping tests call this to
    // begin the next case without the music. After the stop and the update, the next title frame
    // finds the music silent and starts it again.
    static void StopTitleMusic()
    {
        AudioManager::GetInstance()->Stop(SOUND_MAIN_MENU, true);
        AudioManager::GetInstance()->Update();
    }
};

TEST_F(TitleScreenTest, EachPlayModeStartsTheIntroAndASecondConfirmWhileItFadesDoesNothing)
{
    // A hardcore choice asks its button a second time, and every true answer plays the press sound.
    const struct
    {
        // Presses of down from EasyButton: 0 stays on it, 1 reaches HardcoreButton.
        int myDowns;
        bool myHardcore;
        std::vector<Sound> mySounds;
    } cases[] = {
        {0, false, {{Kind::PlayOneShot, 16, false}, {Kind::Stop, 27, false}, {Kind::Play, 19, false}}},
        {1,
         true,
         {{Kind::PlayOneShot, 16, false},
          {Kind::Stop, 27, false},
          {Kind::Play, 19, false},
          {Kind::PlayOneShot, 16, false}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.myHardcore);
        // Starts from the opposite of the expected mode, so the check below passes only if the
        // button really wrote the value.
        gHardcoreMode = !c.myHardcore;
        LoadTitle();
        Key(VK_RETURN);
        EXPECT_FALSE(IsShown("MainMenu"));
        EXPECT_TRUE(IsShown("PlaymodeMenu"));
        EXPECT_EQ(Selected(), "EasyButton");
        Keys(VK_DOWN, c.myDowns);
        // Drops the sounds of loading and moving through the menu; the comparison covers the
        // confirming frame alone.
        mySounds.clear();
        Tick({{WM_KEYDOWN, VK_RETURN, 0}});
        EXPECT_EQ(TakeSounds(), c.mySounds);
        EXPECT_EQ(gHardcoreMode, c.myHardcore);
        // The name is already that of the new scene, although the change is still running, as the
        // IsChangingScene check below shows.
        EXPECT_EQ(SceneName(), "IntroScene.kvs");
        EXPECT_FALSE(IsCursorShown());

        // While the scene fades out, a new confirm or an update asked for directly starts nothing.
        Tick({{WM_KEYUP, VK_RETURN, 0}});
        Tick({{WM_KEYDOWN, VK_RETURN, 0}});
        Title().Update();
        EXPECT_TRUE(TakeSounds().empty());
        // Proves that the fade was still going on; otherwise the silence above would say nothing
        // about input during it.
        EXPECT_TRUE(GameServices::mySceneHandler->IsChangingScene());
        Tick({{WM_KEYUP, VK_RETURN, 0}});
        StopTitleMusic();
    }
}

TEST_F(TitleScreenTest, ALevelStartsTheMainGameInEasyModeWithoutTheTransitionSound)
{
    for (const int level : {1, 2, 3})
    {
        SCOPED_TRACE(level);
        // Both globals start at values that no case expects, so a level button has to set them
        // itself.
        gHardcoreMode = true;
        gSelectedLevel = 0;
        LoadTitle();
        Key(VK_DOWN);
        Key(VK_DOWN);
        Key(VK_RETURN);
        EXPECT_TRUE(IsShown("LevelSelectMenu"));
        EXPECT_EQ(Selected(), "BackButtonLevelSelect");
        // The back button is selected first, so the level number is also the number of downs:
        // level 2 goes from row 16 through 17 to 18, Level2Button.
        Keys(VK_DOWN, level);
        EXPECT_EQ(Selected(), "Level" + std::to_string(level) + "Button");
        mySounds.clear();
        Tick({{WM_KEYDOWN, VK_RETURN, 0}});
        EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{Kind::PlayOneShot, 16, false}, {Kind::Stop, 27, false}}));
        EXPECT_FALSE(gHardcoreMode);
        EXPECT_EQ(gSelectedLevel, level);
        EXPECT_EQ(SceneName(), "MainGame.kvs");
        EXPECT_FALSE(IsCursorShown());
        Tick({{WM_KEYUP, VK_RETURN, 0}});
        StopTitleMusic();
    }
}

TEST_F(TitleScreenTest, ANewRunStartsAndTheMusicPlaysUnlessItAlreadyDoes)
{
    gDeathCount = 4;
    gPlayTime = 321.0f;
    LoadTitle();
    EXPECT_EQ(gDeathCount, 0);
    EXPECT_EQ(gPlayTime, 0.0f);
    EXPECT_EQ(Selected(), "PlayButton");
    EXPECT_TRUE(IsShown("MainMenu"));
    EXPECT_FALSE(IsShown("PlaymodeMenu"));
    EXPECT_FALSE(IsShown("LevelSelectMenu"));
    // Several frames, yet one Play is expected: the music is not started again while it is
    // playing.
    Ticks(3);
    EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{Kind::Play, 27, false}}));
    StopTitleMusic();
    // Discards whatever the stop itself recorded, leaving only the restart to compare.
    mySounds.clear();
    Tick();
    EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{Kind::Play, 27, false}}));
}

TEST_F(TitleScreenTest, SubMenusHaveTheirWaysBackAndEscapeOnlyLeavesThePlayModes)
{
    // The splash left the window in full screen: the toggle shows it.
    Orv::Engine::GetInstance()->SetFullscreen(true);
    LoadTitle();
    EXPECT_TRUE(Menu().GetToggleValue("FullscreenToggle"));

    // Pad B on the main menu selects the play button.
    Key(VK_DOWN);
    PadButton(XINPUT_GAMEPAD_B);
    EXPECT_EQ(Selected(), "PlayButton");
    EXPECT_TRUE(IsShown("MainMenu"));
    // Escape does nothing there.
    Key(VK_DOWN);
    // The selection was moved off PlayButton first, so an Escape that acted like pad B would show.
    Key(VK_ESCAPE);
    EXPECT_EQ(Selected(), "SettingsButton");
    EXPECT_TRUE(IsShown("MainMenu"));

    // Each sub-menu from the one before: its button, then back by its back button or by pad B.
    const struct
    {
        // Counted from the button that the previous row left selected, so the rows depend on their
        // order. The first needs 0 because SettingsButton is still selected from the Escape check;
        // the last needs 0 because it opens CreditsMenu again.
        int myDowns;
        const char* myButton;
        const char* myMenu;
        const char* myBack;
        bool myByPad;
    } subMenus[] = {{0, "SettingsButton", "SettingsMenu", "BackButtonSettings", false},
                    {1, "LevelSelectButton", "LevelSelectMenu", "BackButtonLevelSelect", true},
                    {1, "CreditsButton", "CreditsMenu", "BackButtonCredits", false},
                    {0, "CreditsButton", "CreditsMenu", "BackButtonCredits", true}};
    for (const auto& subMenu : subMenus)
    {
        SCOPED_TRACE(subMenu.myMenu);
        Keys(VK_DOWN, subMenu.myDowns);
        Key(VK_RETURN);
        EXPECT_TRUE(IsShown(subMenu.myMenu));
        EXPECT_FALSE(IsShown("MainMenu"));
        EXPECT_EQ(Selected(), subMenu.myBack);
        if (subMenu.myByPad)
        {
            PadButton(XINPUT_GAMEPAD_B);
        }
        else
        {
            Key(VK_RETURN);
        }
        EXPECT_FALSE(IsShown(subMenu.myMenu));
        EXPECT_TRUE(IsShown("MainMenu"));
        EXPECT_EQ(Selected(), subMenu.myButton);
    }

    // CreditsButton is still selected, so three ups go from row 4 through 3 and 2 to PlayButton at
    // 1.
    Keys(VK_UP, 3);
    Key(VK_RETURN);
    EXPECT_TRUE(IsShown("PlaymodeMenu"));
    Key(VK_ESCAPE);
    EXPECT_FALSE(IsShown("PlaymodeMenu"));
    EXPECT_TRUE(IsShown("MainMenu"));
    EXPECT_EQ(Selected(), "PlayButton");

    // The toggle switches full screen off again; quitting ends the game.
    Key(VK_DOWN);
    // Opens the settings with the back button selected; one down then reaches FullscreenToggle,
    // and the next confirm flips it.
    Key(VK_RETURN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(Orv::Engine::GetInstance()->IsFullscreen());
    PadButton(XINPUT_GAMEPAD_B);
    // Leaving the settings selects SettingsButton again, three downs above QuitButton: rows 2, 3,
    // 4, 5.
    Keys(VK_DOWN, 3);
    EXPECT_EQ(Selected(), "QuitButton");
    Key(VK_RETURN);
    EXPECT_TRUE(GameServices::myShouldQuit);
    // The flag is static and would stay set for the tests that run afterwards.
    GameServices::myShouldQuit = false;
}
} // namespace
