// Game canvases over a menu fixture (three buttons in a column, a toggle and a slider beside them) at the
// reference resolution, driven by scripted window messages and a scripted pad, one frame per step.
#include "GameTestSupport.h"

#include "AudioManager.h"
#include "Canvas.h"

#include "vesk/UI/UICanvas.h"
#include "vesk/UI/UIElement.h"

#include "Win32/Win32RawInput.h"
#include "Win32/Win32TestSeams.h"
#include "Win32/Win32VirtualKeys.h"
#include "XInput/XInputTestSeams.h"

#include <fstream>
#include <sstream>

using namespace GameTest;

namespace
{
using Messages = std::vector<std::tuple<UINT, WPARAM, LPARAM>>;

// Client coordinates (y down) of the element centres at 1920 x 1080.
constexpr LPARAM PLAY_CENTRE = MAKELPARAM(960, 340);
constexpr LPARAM OPTIONS_CENTRE = MAKELPARAM(960, 540);
constexpr LPARAM TOGGLE_CENTRE = MAKELPARAM(1560, 340);
constexpr LPARAM EMPTY_SPACE = MAKELPARAM(100, 100);

class CanvasTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        std::ifstream file(std::string(ORV_TEST_FIXTURES_DIR) + "/Menu.canvas");
        std::stringstream text;
        text << file.rdbuf();
        myFolder.Write("Menu.canvas", text.str());
        myFolder.Write("CursorCanvas.canvas", R"({"uiElements":[{"type":"Image","name":"CursorImage"}]})");
        LoadCanvases();
        AudioManager::ourSoundObserverForTesting = [this](const SoundCall& aCall) {
            if (aCall.myKind == SoundCall::Kind::PlayOneShot)
            {
                mySounds.push_back(aCall.myId);
            }
        };
        myCanvas = std::make_unique<Canvas>();
        myCanvas->Load(Orv::StringRegistry::RegisterOrGetString("Menu"), *GameServices::myCanvasRegistry);
        ASSERT_NE(myCanvas->GetUICanvas(), nullptr);
    }

    void TearDown() override
    {
        myCanvas.reset();
        AudioManager::ourSoundObserverForTesting = nullptr;
        XInputTest::Reset();
        GameFixture::TearDown();
    }

    // One frame: messages, input latch, pad poll, canvas update.
    void Step(const Messages& aMessages = {})
    {
        Frame(aMessages);
        GameServices::myInputManager->PollGamepad();
        Canvas::UpdateAll();
    }

    void Press(WPARAM aKey)
    {
        Step({{WM_KEYDOWN, aKey, 0}});
        Step({{WM_KEYUP, aKey, 0}});
    }

    int Count(int aSound) const { return static_cast<int>(std::count(mySounds.begin(), mySounds.end(), aSound)); }

    std::unique_ptr<Canvas> myCanvas;
    std::vector<int> mySounds;
};

TEST_F(CanvasTest, KeysFollowTheSelectedElementsLinks)
{
    struct Case
    {
        WPARAM myKey;
        const char* mySelected;
        int mySwitchSounds;
    };
    const Case cases[] = {
        {VK_DOWN, "OptionsButton", 1}, {VK_DOWN, "QuitButton", 2},     {VK_DOWN, "QuitButton", 2}, // link -1
        {'W', "OptionsButton", 3},     {VK_RIGHT, "OptionsButton", 3}, {VK_UP, "PlayButton", 4},
        {'D', "FullscreenToggle", 5},  {'S', "VolumeSlider", 6},       {VK_RIGHT, "VolumeSlider", 6}, // link 9
        {VK_LEFT, "OptionsButton", 7},
    };
    myCanvas->SelectElement("PlayButton");
    for (const Case& c : cases)
    {
        Press(c.myKey);
        EXPECT_EQ(myCanvas->GetSelectedElementName(), c.mySelected) << "key " << c.myKey;
        EXPECT_EQ(Count(17), c.mySwitchSounds) << "key " << c.myKey;
    }
}

TEST_F(CanvasTest, HeldStickRepeatsEveryRepeatDelay)
{
    myCanvas->SelectElement("QuitButton");
    XINPUT_GAMEPAD pad{};
    pad.sThumbLY = 32767;
    XInputTest::SetPad(0, pad);
    std::vector<int> moves;
    std::string selected = myCanvas->GetSelectedElementName();
    for (int update = 1; update <= 30; ++update)
    {
        Step();
        if (myCanvas->GetSelectedElementName() != selected)
        {
            selected = myCanvas->GetSelectedElementName();
            moves.push_back(update);
        }
    }
    // 0.2 s at 1/64 s per update: the timer is at or below 0 on the 13th update after it was set.
    EXPECT_EQ(moves, (std::vector<int>{13, 26}));
    EXPECT_EQ(selected, "PlayButton");

    // Held diagonally, the stick moves vertically only.
    myCanvas->SelectElement("FullscreenToggle");
    pad.sThumbLX = 32767;
    XInputTest::SetPad(0, pad);
    for (int update = 0; update < 13; ++update)
    {
        Step();
    }
    EXPECT_EQ(myCanvas->GetSelectedElementName(), "FullscreenToggle"); // its up link is -1, and right is not taken
}

TEST_F(CanvasTest, MouseHoverSelectsAndClicksToggleOnlyInside)
{
    myCanvas->SelectElement("PlayButton");
    Step({{WM_MOUSEMOVE, 0, OPTIONS_CENTRE}});
    EXPECT_EQ(myCanvas->GetSelectedElementName(), "OptionsButton");
    EXPECT_EQ(Count(17), 1);
    Step({{WM_MOUSEMOVE, 0, EMPTY_SPACE}});
    EXPECT_EQ(myCanvas->GetSelectedElementName(), "OptionsButton");

    Step({{WM_MOUSEMOVE, 0, TOGGLE_CENTRE}});
    ASSERT_EQ(myCanvas->GetSelectedElementName(), "FullscreenToggle");
    Step({{WM_LBUTTONDOWN, 0, TOGGLE_CENTRE}});
    Step({{WM_LBUTTONUP, 0, TOGGLE_CENTRE}});
    EXPECT_TRUE(myCanvas->GetToggleValue("FullscreenToggle"));

    Step({{WM_MOUSEMOVE, 0, EMPTY_SPACE}});
    Step({{WM_LBUTTONDOWN, 0, EMPTY_SPACE}});
    Step({{WM_LBUTTONUP, 0, EMPTY_SPACE}});
    EXPECT_TRUE(myCanvas->GetToggleValue("FullscreenToggle"));
    EXPECT_EQ(myCanvas->GetSelectedElementName(), "FullscreenToggle");

    // A hidden element is not picked by the mouse.
    myCanvas->SetElementHidden("PlayButton", true);
    Step({{WM_MOUSEMOVE, 0, PLAY_CENTRE}});
    EXPECT_EQ(myCanvas->GetSelectedElementName(), "FullscreenToggle");
}

TEST_F(CanvasTest, ARestingPointerLeavesTheSelectionToKeysUntilItMovesOrClicks)
{
    // The pointer comes to rest over Options while the menu is closed; the menu then opens on Play.
    myCanvas->SetHidden(true);
    Step({{WM_MOUSEMOVE, 0, OPTIONS_CENTRE}});
    myCanvas->SetHidden(false);
    myCanvas->SelectElement("PlayButton");
    Step();
    Step();
    EXPECT_EQ(myCanvas->GetSelectedElementName(), "PlayButton");
    // Keys move the selection away from under the pointer and it stays there.
    Press(VK_DOWN);
    Press(VK_DOWN);
    Step();
    EXPECT_EQ(myCanvas->GetSelectedElementName(), "QuitButton");
    // Confirm presses the selected button, not the one under the pointer.
    Frame({{WM_KEYDOWN, VK_RETURN, 0}});
    EXPECT_FALSE(myCanvas->IsButtonPressed("OptionsButton"));
    EXPECT_TRUE(myCanvas->IsButtonPressed("QuitButton"));
    Step({{WM_KEYUP, VK_RETURN, 0}});
    // A click where the pointer rests selects and presses what is under it.
    Step({{WM_LBUTTONDOWN, 0, OPTIONS_CENTRE}});
    EXPECT_EQ(myCanvas->GetSelectedElementName(), "OptionsButton");
    EXPECT_TRUE(myCanvas->IsButtonPressed("OptionsButton"));
    Step({{WM_LBUTTONUP, 0, OPTIONS_CENTRE}});
    // Moving it selects again.
    Step({{WM_MOUSEMOVE, 0, PLAY_CENTRE}});
    EXPECT_EQ(myCanvas->GetSelectedElementName(), "PlayButton");
}

TEST_F(CanvasTest, SliderEditMovesTheValueByKeysAndMouse)
{
    myCanvas->SelectElement("VolumeSlider");
    Press(VK_RETURN);
    ASSERT_TRUE(myCanvas->IsSliderEdit());
    Orv::UISlider* slider = myCanvas->GetSlider("VolumeSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->myValue, 0.5f);

    // Held from the second frame on: 33 held frames at 1/64 s carry 0.5 just past the maximum...
    Step({{WM_KEYDOWN, 'D', 0}});
    for (int frame = 0; frame < 33; ++frame)
    {
        Step();
    }
    EXPECT_FLOAT_EQ(slider->myValue, 1.0f + 1.0f / 64.0f);
    // ...and the next step puts it back on the maximum without moving it.
    Step();
    EXPECT_EQ(slider->myValue, 1.0f);
    Step({{WM_KEYUP, 'D', 0}});

    // Raw mouse motion: 10 units in 0.016 s add 0.024.
    slider->myValue = 0.5f;
    GameServices::ourTestClock.myUnscaledDeltaTime = 0.016f;
    Step({{WM_INPUT, 0, reinterpret_cast<LPARAM>(Win32Test::MakeRawMouse(10, 0))}});
    EXPECT_NEAR(slider->myValue, 0.524f, 1e-6f);
    EXPECT_EQ(myCanvas->GetSelectedElementName(), "VolumeSlider"); // no navigation while editing

    // Releasing the left button leaves slider edit.
    Step({{WM_LBUTTONDOWN, 0, EMPTY_SPACE}});
    Step({{WM_LBUTTONUP, 0, EMPTY_SPACE}});
    EXPECT_FALSE(myCanvas->IsSliderEdit());
}

TEST_F(CanvasTest, ButtonPressAnswersOnlyForTheSelectedButton)
{
    myCanvas->SelectElement("PlayButton");
    Frame({{WM_KEYDOWN, VK_SPACE, 0}});
    EXPECT_FALSE(myCanvas->IsButtonPressed("QuitButton"));
    EXPECT_FALSE(myCanvas->IsButtonPressed("NoSuchButton"));
    EXPECT_TRUE(myCanvas->IsButtonPressed("PlayButton"));
    EXPECT_EQ(Count(16), 1);
    Frame({{WM_KEYUP, VK_SPACE, 0}});
    EXPECT_FALSE(myCanvas->IsButtonPressed("PlayButton"));
}

TEST_F(CanvasTest, SelectionGrowsAndSnapsBack)
{
    myCanvas->SelectElement("PlayButton");
    Orv::UIElement* play = myCanvas->FindElement("PlayButton")->myElement;
    for (int frame = 0; frame < 60; ++frame)
    {
        Step();
    }
    EXPECT_NEAR(play->myCommon.mySize.x, 360.0f, 0.5f);
    EXPECT_NEAR(play->myCommon.mySize.y, 120.0f, 0.5f);

    // A hidden canvas is not updated.
    myCanvas->SetHidden(true);
    Press(VK_DOWN);
    EXPECT_EQ(myCanvas->GetSelectedElementName(), "PlayButton");
    myCanvas->SetHidden(false);

    myCanvas->SelectElement("QuitButton");
    EXPECT_EQ(play->myCommon.mySize.x, 300.0f);
    Step();
    Orv::UIElement* quit = myCanvas->FindElement("QuitButton")->myElement;
    EXPECT_GT(quit->myCommon.mySize.x, 300.0f);

    // At ten frames a second and slower the growth lands on 1.2 times the base and stays there.
    for (const float delta : {0.1f, 0.25f})
    {
        GameServices::ourTestClock.myUnscaledDeltaTime = delta;
        for (int frame = 0; frame < 5; ++frame)
        {
            Step();
            EXPECT_FLOAT_EQ(quit->myCommon.mySize.x, 360.0f) << delta << " s, frame " << frame;
        }
    }
    myCanvas.reset(); // the destructor puts the selected element back
    EXPECT_EQ(quit->myCommon.mySize.x, 300.0f);
}

TEST_F(CanvasTest, FailedLoadKeepsEntriesAndCopiesRegisterThemselves)
{
    myCanvas->SelectElement("QuitButton");
    testing::internal::CaptureStdout();
    myCanvas->Load(Orv::StringRegistry::RegisterOrGetString("Missing"), *GameServices::myCanvasRegistry);
    myCanvas->Load(Orv::StringId(), *GameServices::myCanvasRegistry);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load canvas: Missing\nFailed to load canvas: \n");
    EXPECT_EQ(myCanvas->GetUICanvas(), nullptr);
    EXPECT_NE(myCanvas->FindElement("PlayButton"), nullptr);
    Step({{WM_KEYDOWN, VK_UP, 0}}); // a canvas without a loaded canvas is skipped
    EXPECT_EQ(myCanvas->GetSelectedElementName(), "QuitButton");

    const size_t live = gCanvases.size();
    {
        Canvas copy(*myCanvas);
        Canvas assigned;
        assigned = copy;
        EXPECT_EQ(gCanvases.size(), live + 2);
        EXPECT_EQ(assigned.GetSelectedElementName(), "QuitButton");
    }
    EXPECT_EQ(gCanvases.size(), live);
}

TEST_F(CanvasTest, KeysHideTheCursorAndAnyMouseMotionShowsIt)
{
    GameServices::myCursor = std::make_unique<GameCursor>();
    GameServices::myCursor->Init();
    GameServices::myCursor->SetVisible(true);
    myCanvas->SelectElement("PlayButton");
    Press(VK_DOWN);
    EXPECT_FALSE(GameServices::myCursor->IsVisible());
    // Leftwards and upwards motion counts too.
    Step({{WM_MOUSEMOVE, 0, EMPTY_SPACE}, {WM_INPUT, 0, reinterpret_cast<LPARAM>(Win32Test::MakeRawMouse(-4, -2))}});
    EXPECT_TRUE(GameServices::myCursor->IsVisible());
}

TEST_F(CanvasTest, LookupsAnswerByKind)
{
    EXPECT_NE(myCanvas->GetToggle("FullscreenToggle"), nullptr);
    EXPECT_EQ(myCanvas->GetToggle("VolumeSlider"), nullptr);
    EXPECT_EQ(myCanvas->GetImage("PlayButton"), nullptr);
    EXPECT_NE(myCanvas->GetImage("Background"), nullptr);
    EXPECT_EQ(myCanvas->GetText("Background"), nullptr);
    EXPECT_FLOAT_EQ(myCanvas->GetSliderValue("VolumeSlider"), 0.5f);
    EXPECT_EQ(myCanvas->GetSliderValue("PlayButton"), 0.0f);
    EXPECT_FALSE(myCanvas->GetToggleValue("Nothing"));
    EXPECT_EQ(myCanvas->GetSelectedElementName(), "");
}

TEST_F(CanvasTest, NothingReactsWhileASceneChangeFades)
{
    GameServices::mySceneHandler = std::make_unique<SceneHandler>();
    myCanvas->SelectElement("FullscreenToggle");
    const bool before = myCanvas->GetToggleValue("FullscreenToggle");
    GameServices::mySceneHandler->ChangeScene("Next.kvs");
    Press(VK_SPACE);
    Press(VK_DOWN);
    EXPECT_EQ(myCanvas->GetToggleValue("FullscreenToggle"), before);
    EXPECT_EQ(myCanvas->GetSelectedElementName(), "FullscreenToggle");
    EXPECT_TRUE(mySounds.empty());
}
} // namespace
