// The pause menu in a level: opening and resuming with the clock and the sounds, the sub-menus, the level
// select and its hardcore notice, the settings, and the two ways out of the level.
#include "ScreenLevel.h"

#include "PauseMenuBehaviour.h"

using namespace ScreenTest;

namespace
{
const std::vector<std::string> PAUSE_CANVAS = {
    Group("MainMenu"),                                   // 0
    Button("ResumeButton", 0, -1, 2, 200.0f),            // 1
    Button("SettingsButton", 0, 1, 3, 100.0f),           // 2
    Button("LevelSelectButton", 0, 2, 4, 0.0f),          // 3
    Button("TitlescreenButton", 0, 3, 5, -100.0f),       // 4
    Button("QuitButton", 0, 4, -1, -200.0f),             // 5
    Group("SettingsMenu", true),                         // 6
    Button("BackButtonSettings", 6, -1, 8),              // 7
    Toggle("FullscreenToggle", 6, 7, 9),                 // 8
    Slider("MasterVolumeSlider", 6, 8, 10),              // 9
    Slider("MusicVolumeSlider", 6, 9, 11),               // 10
    Slider("SfxVolumeSlider", 6, 10, -1),                // 11
    Group("LevelSelectMenu"),                            // 12
    Button("BackButtonLevelSelect", 12, -1, 14, 300.0f), // 13
    Button("Level1Button", 12, 13, 15, 200.0f),          // 14
    Button("Level2Button", 12, 14, 16, 0.0f),            // 15
    Button("Level3Button", 12, 15, -1, -200.0f),         // 16
    Image("LevelSelectedIndicator", -999.0f),            // 17
    Text("CurrentLevelText"),                            // 18
    Text("LevelselectDisabledText"),                     // 19
};

constexpr SoundId AMBIENCE[] = {32, 22, 23, 24, 30, 33, 34, 35};

class PauseMenuTest : public ScreenLevelTest
{
protected:
    void LoadPause()
    {
        myFolder.Write("PauseCanvas.canvas", CanvasJson(PAUSE_CANVAS));
        Place("PauseMenu", "Pause", 0.0f, 0.0f, {{"CanvasName", "StringId", "\"PauseCanvas\""}});
        LoadFresh("Level.kvs");
        Tick();
    }
    PauseMenuBehaviour& Pause() const { return Only<PauseMenuBehaviour>(); }
    Canvas& Menu() const { return Pause().GetCanvas(); }
    std::string Selected() const { return Menu().GetSelectedElementName(); }
    bool IsShown(const std::string& aName) const { return !Menu().IsElementHidden(aName); }
    Orv::UIElement& Element(const std::string& aName) const { return *Menu().FindElement(aName)->myElement; }

    static std::vector<Volume> AllAmbience(float aVolume)
    {
        std::vector<Volume> volumes;
        for (const SoundId id : AMBIENCE)
        {
            volumes.emplace_back(id, aVolume);
        }
        return volumes;
    }
    // Every level sound stopped at once, in the order leaving stops them.
    static std::vector<Sound> LeavingStops()
    {
        std::vector<Sound> stops;
        for (const SoundId id : {32, 33, 34, 35, 22, 23, 24, 30, 28})
        {
            stops.emplace_back(Kind::Stop, id, true);
        }
        return stops;
    }
};

TEST_F(PauseMenuTest, EscapeStopsTheClockAndTheNextEscapeGivesBackTheScaleItFound)
{
    // A world stopped behind another screen (scale 0) or slowed down stays so after the pause.
    for (const float scaleBefore : {1.0f, 0.0f, 0.25f})
    {
        SCOPED_TRACE(scaleBefore);
        LoadPause();
        Orv::Engine::GetInstance()->SetTimeScale(scaleBefore);
        mySounds.clear();
        EXPECT_TRUE(Menu().IsHidden());
        EXPECT_FALSE(PauseMenuBehaviour::IsPaused());

        Key(VK_ESCAPE);
        EXPECT_FALSE(Menu().IsHidden());
        EXPECT_TRUE(PauseMenuBehaviour::IsPaused());
        EXPECT_EQ(TimeScale(), 0.0f);
        EXPECT_EQ(TakeVolumes(), AllAmbience(0.0f));
        EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{Kind::Play, 28, false}}));
        EXPECT_TRUE(AudioManager::GetInstance()->IsPlaying(28));
        EXPECT_EQ(Selected(), "ResumeButton");

        Key(VK_ESCAPE);
        EXPECT_TRUE(Menu().IsHidden());
        EXPECT_FALSE(PauseMenuBehaviour::IsPaused());
        EXPECT_EQ(TimeScale(), scaleBefore);
        EXPECT_EQ(TakeVolumes(), AllAmbience(1.0f));
        EXPECT_EQ(TakeSounds(), (std::vector<Sound>{{Kind::Stop, 28, true}}));
    }

    // With the pause music already playing (still fading out, say) the clock stops and the sounds are left alone.
    Orv::Engine::GetInstance()->SetTimeScale(1.0f);
    AudioManager::GetInstance()->Play(28, false);
    Tick();
    mySounds.clear();
    PadButton(XINPUT_GAMEPAD_START);
    EXPECT_TRUE(PauseMenuBehaviour::IsPaused());
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(mySounds.empty());
    // The resume button resumes as well.
    Key(VK_RETURN);
    EXPECT_FALSE(PauseMenuBehaviour::IsPaused());
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(PauseMenuTest, SubMenusOpenAndCloseAndALevelIsChosen)
{
    LoadPause();
    Key(VK_ESCAPE);
    mySounds.clear();
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_TRUE(IsShown("SettingsMenu"));
    EXPECT_FALSE(IsShown("MainMenu"));
    EXPECT_EQ(Selected(), "BackButtonSettings");
    PadButton(XINPUT_GAMEPAD_B);
    EXPECT_FALSE(IsShown("SettingsMenu"));
    EXPECT_TRUE(IsShown("MainMenu"));
    EXPECT_EQ(Selected(), "SettingsButton");

    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_TRUE(IsShown("LevelSelectMenu"));
    EXPECT_FALSE(IsShown("MainMenu"));
    EXPECT_EQ(Selected(), "BackButtonLevelSelect");
    const Orv::UIText& levelText = *Menu().GetText("CurrentLevelText");
    EXPECT_STREQ(levelText.myText, "Select Level");
    EXPECT_TRUE(Element("LevelSelectedIndicator").myCommon.myHide);

    // The indicator moves to the selected level's button.
    const struct
    {
        const char* myText;
        float myY;
    } levels[] = {{"Level 1", 200.0f}, {"Level 2", 0.0f}, {"Level 3", -200.0f}};
    for (const auto& level : levels)
    {
        Key(VK_DOWN);
        EXPECT_STREQ(levelText.myText, level.myText);
        EXPECT_FALSE(Element("LevelSelectedIndicator").myCommon.myHide);
        EXPECT_EQ(Element("LevelSelectedIndicator").myCommon.myPosition.y, level.myY);
    }
    // Back out with pad B and in again.
    PadButton(XINPUT_GAMEPAD_B);
    EXPECT_EQ(Selected(), "LevelSelectButton");
    Key(VK_RETURN);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_STREQ(levelText.myText, "Level 2");
    mySounds.clear();

    Tick({{WM_KEYDOWN, VK_RETURN, 0}});
    EXPECT_EQ(gSelectedLevel, 2);
    EXPECT_EQ(SceneName(), "MainGame.kvs");
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(IsCursorShown());
    // The pause state is left to the next scene's menu.
    EXPECT_TRUE(PauseMenuBehaviour::IsPaused());
    EXPECT_EQ(TakeVolumes(), AllAmbience(1.0f));
    std::vector<Sound> expected = {{Kind::PlayOneShot, SOUND_BUTTON_PRESS, false}};
    for (const Sound& stop : LeavingStops())
    {
        expected.push_back(stop);
    }
    EXPECT_EQ(TakeSounds(), expected);
}

TEST_F(PauseMenuTest, InHardcoreModeTheLevelSelectStaysClosedAndItsNoticeFades)
{
    gHardcoreMode = true;
    LoadPause();
    const Orv::UIText& notice = *Menu().GetText("LevelselectDisabledText");
    EXPECT_EQ(notice.myTint.a, 0.0f);
    Key(VK_ESCAPE);
    Key(VK_DOWN);
    Key(VK_DOWN);
    myPrinted.clear();

    Tick({{WM_KEYDOWN, VK_RETURN, 0}});
    EXPECT_FALSE(IsShown("LevelSelectMenu"));
    EXPECT_TRUE(IsShown("MainMenu"));
    EXPECT_EQ(notice.myTint.a, 1.0f);
    EXPECT_EQ(myPrinted.find("lerp time"), std::string::npos);

    // Each later frame: t = (time since the press) / 60 s, alpha := (1 - t) x alpha, and one line.
    float expected = 1.0f;
    for (int frame = 1; frame <= 64; ++frame)
    {
        Tick({{WM_KEYUP, VK_RETURN, 0}});
        expected *= 1.0f - static_cast<float>(frame) * FRAME / 60.0f;
    }
    EXPECT_NEAR(notice.myTint.a, expected, 1e-6f);
    EXPECT_NEAR(expected, 0.5800f, 1e-4f);
    EXPECT_EQ(myPrinted.rfind("lerp time 0.000260417\n", 0), 0u);
    size_t lines = 0;
    for (size_t at = myPrinted.find("lerp time "); at != std::string::npos; at = myPrinted.find("lerp time ", at + 1))
    {
        ++lines;
    }
    EXPECT_EQ(lines, 64u);

    // Resuming puts the notice away.
    Key(VK_ESCAPE);
    EXPECT_EQ(notice.myTint.a, 0.0f);
}

TEST_F(PauseMenuTest, SettingsShowAndApplyTheirValuesAndQuitEndsTheGame)
{
    AudioManager::GetInstance()->SetMasterVolume(0.75f);
    AudioManager::GetInstance()->SetBusVolume(1, 0.5f);
    AudioManager::GetInstance()->SetBusVolume(0, 0.25f);
    Orv::Engine::GetInstance()->SetFullscreen(true);
    LoadPause();
    EXPECT_TRUE(Menu().GetToggleValue("FullscreenToggle"));
    EXPECT_EQ(Menu().GetSliderValue("MasterVolumeSlider"), 0.75f);
    EXPECT_EQ(Menu().GetSliderValue("MusicVolumeSlider"), 0.5f);
    EXPECT_EQ(Menu().GetSliderValue("SfxVolumeSlider"), 0.25f);

    Key(VK_ESCAPE);
    Key(VK_DOWN);
    Key(VK_RETURN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(Menu().GetToggleValue("FullscreenToggle"));
    EXPECT_FALSE(Orv::Engine::GetInstance()->IsFullscreen());

    // A selected slider applies its value in every frame.
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(Selected(), "MusicVolumeSlider");
    Orv::UISlider& music = *Menu().GetSlider("MusicVolumeSlider");
    for (const float value : {0.3f, 0.6f})
    {
        music.myValue = value;
        Tick();
        EXPECT_EQ(AudioManager::GetInstance()->GetBusVolume(1), value);
        EXPECT_FLOAT_EQ(FMOD::Test::BusVolume("bus:/MUSIC"), value);
    }
    Key(VK_DOWN);
    Menu().GetSlider("SfxVolumeSlider")->myValue = 0.1f;
    Tick();
    EXPECT_EQ(AudioManager::GetInstance()->GetBusVolume(0), 0.1f);
    Key(VK_UP);
    Key(VK_UP);
    Menu().GetSlider("MasterVolumeSlider")->myValue = 0.2f;
    Tick();
    EXPECT_EQ(AudioManager::GetInstance()->GetMasterVolume(), 0.2f);
    EXPECT_EQ(AudioManager::GetInstance()->GetBusVolume(1), 0.6f);

    PadButton(XINPUT_GAMEPAD_B);
    for (int i = 0; i < 3; ++i)
    {
        Key(VK_DOWN);
    }
    EXPECT_EQ(Selected(), "QuitButton");
    Key(VK_RETURN);
    EXPECT_TRUE(GameServices::myShouldQuit);
    GameServices::myShouldQuit = false;
}

TEST_F(PauseMenuTest, TheTitleButtonLeavesAndTheMenuIgnoresInputWhileTheSceneFades)
{
    LoadPause();
    Key(VK_ESCAPE);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(Selected(), "TitlescreenButton");
    mySounds.clear();
    Tick({{WM_KEYDOWN, VK_RETURN, 0}});
    EXPECT_EQ(SceneName(), "TitleScene.kvs");
    EXPECT_TRUE(GameServices::mySceneHandler->IsChangingScene());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(IsCursorShown());
    std::vector<Sound> expected = {{Kind::PlayOneShot, SOUND_BUTTON_PRESS, false}};
    for (const Sound& stop : LeavingStops())
    {
        expected.push_back(stop);
    }
    EXPECT_EQ(TakeSounds(), expected);

    // While the scene fades out, neither a new press nor an update asked for directly does anything.
    Tick({{WM_KEYUP, VK_RETURN, 0}});
    Tick({{WM_KEYDOWN, VK_RETURN, 0}});
    Pause().Update();
    Tick({{WM_KEYUP, VK_RETURN, 0}});
    Tick({{WM_KEYDOWN, VK_ESCAPE, 0}});
    Pause().Update();
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_TRUE(TakeVolumes().empty());
    EXPECT_EQ(SceneName(), "TitleScene.kvs");
}

TEST_F(PauseMenuTest, MenusWithoutTheirCanvasOrElementsKeepWorking)
{
    // Every look-up comes back empty: no button can be pressed and no setting written, but what needs no element
    // still works: the pause opens and closes on Escape, the title plays its music and starts a new run, the
    // intro's skip needs no prompt, and the splash runs its logo times into the title.
    const struct
    {
        const char* myType;
        const char* myScene;
        std::vector<Sound> mySounds;
        // The ambience muted when the pause opened and back to full when it closed.
        bool myAmbienceMuted;
        const char* mySceneAfter;
    } menus[] = {
        {"PauseMenu", "Level.kvs", {{Kind::Play, 28, false}, {Kind::Stop, 28, true}}, true, "Level.kvs"},
        {"TitleScreenLoader", "TitleScene.kvs", {{Kind::Play, 27, false}}, false, "TitleScene.kvs"},
        {"IntroLoader", "IntroScene.kvs", {{Kind::Stop, SOUND_TRANSITION, true}}, false, "MainGame.kvs"},
        {"SplashScreenLoader", "SplashScene.kvs", {}, false, "SplashScene.kvs"},
    };
    std::vector<Volume> mutedAndBack = AllAmbience(0.0f);
    for (const Volume& volume : AllAmbience(1.0f))
    {
        mutedAndBack.push_back(volume);
    }
    for (const auto& menu : menus)
    {
        SCOPED_TRACE(menu.myType);
        Place(menu.myType, "Menu", 0.0f, 0.0f, {{"CanvasName", "StringId", "\"Missing\""}});
        EXPECT_NE(LoadFresh(menu.myScene).find("Failed to load canvas: Missing\n"), std::string::npos);
        mySounds.clear();
        for (const WPARAM key : {VK_ESCAPE, VK_DOWN, VK_RETURN, VK_ESCAPE, VK_RETURN})
        {
            Key(key);
        }
        PadButton(XINPUT_GAMEPAD_B);
        EXPECT_EQ(TakeVolumes(), menu.myAmbienceMuted ? mutedAndBack : std::vector<Volume>{});
        EXPECT_EQ(TakeSounds(), menu.mySounds);
        EXPECT_EQ(SceneName(), menu.mySceneAfter);
        EXPECT_FALSE(PauseMenuBehaviour::IsPaused());
        EXPECT_EQ(TimeScale(), 1.0f);
    }
    // The title starts a new run; the splash goes to full screen, and its three logos (2.5, 3 and 2 seconds,
    // each ending on the first frame past its time) ask for the title on the 483rd frame of 1/64 s.
    gDeathCount = 3;
    Place("TitleScreenLoader", "Menu", 0.0f, 0.0f, {{"CanvasName", "StringId", "\"Missing\""}});
    LoadFresh("TitleScene.kvs");
    EXPECT_EQ(gDeathCount, 0);
    Orv::Engine::GetInstance()->SetFullscreen(false);
    Place("SplashScreenLoader", "Menu", 0.0f, 0.0f, {{"CanvasName", "StringId", "\"Missing\""}});
    LoadFresh("SplashScene.kvs");
    EXPECT_TRUE(Orv::Engine::GetInstance()->IsFullscreen());
    Ticks(482);
    EXPECT_EQ(SceneName(), "SplashScene.kvs");
    Tick();
    EXPECT_EQ(SceneName(), "TitleScene.kvs");

    // A pause canvas of the menu groups alone.
    myFolder.Write("PauseCanvas.canvas", CanvasJson({Group("MainMenu"), Button("ResumeButton", 0, -1, -1)}));
    Place("PauseMenu", "Pause", 0.0f, 0.0f, {{"CanvasName", "StringId", "\"PauseCanvas\""}});
    LoadFresh("Level.kvs");
    Key(VK_ESCAPE);
    EXPECT_TRUE(PauseMenuBehaviour::IsPaused());
    Key(VK_RETURN);
    EXPECT_FALSE(PauseMenuBehaviour::IsPaused());
}
} // namespace
