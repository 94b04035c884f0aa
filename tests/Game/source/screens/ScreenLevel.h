// A level for the menu and screen tests: the enemy tests' level writer (objects, definitions, the scene
// handler) run the way the game loop runs a frame, on a 1/64-second clock that follows the engine's time scale,
// with scripted keys and pad buttons, canvases written by the test, a windowless engine that records the time
// scale, full screen and clear colour, and a bank of every sound so that "is playing" answers as in the game.
#pragma once

#include "enemies/EnemyLevel.h"

#include "AudioManager.h"
#include "Canvas.h"
#include "GameWorld.h"

#include "FMOD/TestSeams.h"
#include "Platform/FMOD/BankFixture.h"
#include "vesk/UI/UIElement.h"
#include "vesk/audio/AudioEngine.h"
#include "vesk/engine/Engine.h"
#include "vesk/graphics/Camera.h"

#include "Win32/Win32VirtualKeys.h"
#include "XInput/XInputTestSeams.h"

#include <string>
#include <tuple>
#include <vector>

namespace ScreenTest
{
using namespace EnemyTest;

inline constexpr float FRAME = 1.0f / 64.0f;
// The clock starts here, so a first press of the skip rule is never within half a second of time 0.
inline constexpr float START_TIME = 10.0f;

// Canvas elements as JSON: groups, buttons with their navigation links (up, down), a toggle, a slider, texts
// and images. Every element sits in the middle of the screen, away from the mouse in the top-left corner.
inline std::string Group(const std::string& aName, bool aHidden = false)
{
    return R"({"type": "ElementGroup", "name": ")" + aName + R"(", "hide": )" + (aHidden ? "true" : "false") + "}";
}
inline std::string Links(int aUp, int aDown)
{
    return "[" + std::to_string(aUp) + ", " + std::to_string(aDown) + ", -1, -1]";
}
inline std::string Button(const std::string& aName, int aGroup, int aUp, int aDown, float aY = 0.0f)
{
    return R"({"type": "Button", "name": ")" + aName + R"(", "groupIndex": )" + std::to_string(aGroup) +
           R"(, "position": [0, )" + std::to_string(aY) + R"(], "size": [300, 80], "data": {"text": {}, "image": {},
           "navigation": )" +
           Links(aUp, aDown) + "}}";
}
inline std::string Toggle(const std::string& aName, int aGroup, int aUp, int aDown)
{
    return R"({"type": "Toggle", "name": ")" + aName + R"(", "groupIndex": )" + std::to_string(aGroup) +
           R"(, "data": {"background": {}, "checkmark": {}, "navigation": )" + Links(aUp, aDown) + "}}";
}
inline std::string Slider(const std::string& aName, int aGroup, int aUp, int aDown)
{
    return R"({"type": "Slider", "name": ")" + aName + R"(", "groupIndex": )" + std::to_string(aGroup) +
           R"(, "data": {"background": {}, "fill": {}, "handle": {}, "navigation": )" + Links(aUp, aDown) + "}}";
}
inline std::string Text(const std::string& aName, int aGroup = -1, const std::string& aTint = "[1, 1, 1, 1]")
{
    return R"({"type": "Text", "name": ")" + aName + R"(", "groupIndex": )" + std::to_string(aGroup) +
           R"(, "data": {"text": "authored", "tint": )" + aTint + "}}";
}
inline std::string Image(const std::string& aName, float aY = 0.0f, const std::string& aTint = "[1, 1, 1, 1]")
{
    return R"({"type": "Image", "name": ")" + aName + R"(", "position": [0, )" + std::to_string(aY) +
           R"(], "data": {"tint": )" + aTint + "}}";
}
inline std::string CanvasJson(const std::vector<std::string>& aElements)
{
    std::string list;
    for (const std::string& element : aElements)
    {
        list += (list.empty() ? "" : ",\n") + element;
    }
    return R"({"uiElements": [)" + list + R"(], "renderOrder": []})";
}

class ScreenLevelTest : public EnemyLevelTest
{
protected:
    void SetUp() override
    {
        EnemyLevelTest::SetUp();
        GameServices::ourTestClock.myDeltaTime = FRAME;
        GameServices::ourTestClock.myUnscaledDeltaTime = FRAME;
        GameServices::ourTestClock.myTotalTime = START_TIME;
        GameServices::ourTestClock.myUnscaledTotalTime = START_TIME;
        ASSERT_NE(Orv::Engine::CreateForTesting(), nullptr);
        GameServices::myCamera = std::make_unique<Orv::Camera>();
        GameServices::myCursor = std::make_unique<GameCursor>();
        gIsPaused = false;
        gSelectedLevel = 0;
        gDeathCount = 0;
        gPlayTime = 0.0f;
        XInputTest::SetPad(0, XINPUT_GAMEPAD{});

        FMOD::Test::Reset();
        Orv::AudioEngine::ResetForTests();
        FMOD::Test::UseManualOutput();
        WriteBanks();
        AudioManager::GetInstance()->Init();
        // The cursor canvas, so that hiding the cursor can be seen, and the fade between scenes, which holds a
        // scene change for about a second.
        myFolder.Write("CursorCanvas.canvas", CanvasJson({Image("CursorImage")}));
        myFolder.Write("SceneTransitionCanvas.canvas", TRANSITION_CANVAS);
    }

    void TearDown() override
    {
        EnemyLevelTest::TearDown();
        Orv::AudioEngine::ResetForTests();
        FMOD::Test::Reset();
        XInputTest::Reset();
        Orv::Engine::DestroyForTesting();
        gIsPaused = false;
        gHardcoreMode = false;
    }

    // Every sound lasts a second; the music and pause loops loop.
    void WriteBanks()
    {
        using namespace FMOD::TestFixture;
        myFolder.Write("Big Vault/Desktop/Sounds/second.wav", WavBytes(FMOD::Test::SAMPLE_RATE, HalfScale(48000)));
        std::string events;
        std::vector<std::string> paths;
        for (const SoundIdEntry& sound : SOUND_IDS)
        {
            paths.push_back(SoundEventPath(sound.myId));
            const bool loop = sound.myId >= SOUND_MAIN_MENU || sound.myId == SOUND_OUTRO;
            events += (events.empty() ? "" : ",") +
                      EventJson(sound.myName, "Sounds/second.wav", loop ? "bus:/MUSIC" : "bus:/SFX", loop, 1.0f, 0.5f);
        }
        myFolder.Write("Big Vault/Desktop/Master.strings.bank", StringsBankJson(paths));
        myFolder.Write("Big Vault/Desktop/Master.bank", BankJson(events));
    }

    // One frame as the game loop runs it: the clock moves on by a step times the engine's time scale, the input
    // is sampled, the game world updates (canvases, then the scene's behaviours, then the audio system) and the
    // scene renders. What it prints is kept in myPrinted.
    void Tick(const std::vector<std::tuple<UINT, WPARAM, LPARAM>>& aMessages = {}, WORD aPadButtons = 0)
    {
        const float scaled = myStep * Orv::Engine::GetInstance()->GetTimeScale();
        GameServices::ourTestClock.myDeltaTime = scaled;
        GameServices::ourTestClock.myTotalTime += scaled;
        GameServices::ourTestClock.myUnscaledDeltaTime = myStep;
        GameServices::ourTestClock.myUnscaledTotalTime += myStep;
        XINPUT_GAMEPAD pad{};
        pad.wButtons = aPadButtons;
        XInputTest::SetPad(0, pad);
        testing::internal::CaptureStdout();
        Frame(aMessages);
        GameServices::myInputManager->PollGamepad();
        myWorld.Update(scaled);
        GameServices::mySceneHandler->Render();
        myPrinted += testing::internal::GetCapturedStdout();
        ++myFrame;
    }
    void Ticks(int aCount)
    {
        for (int i = 0; i < aCount; ++i)
        {
            Tick();
        }
    }
    // A key pressed in one frame and let go in the next.
    void Key(WPARAM aKey)
    {
        Tick({{WM_KEYDOWN, aKey, 0}});
        Tick({{WM_KEYUP, aKey, 0}});
    }
    void PadButton(WORD aButton)
    {
        Tick({}, aButton);
        Tick();
    }

    template <class T> T& Only() const
    {
        T* found = GameServices::mySceneHandler->FindFirst<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
    static const std::string& SceneName() { return GameServices::mySceneHandler->GetCurrentSceneName(); }
    static float TimeScale() { return Orv::Engine::GetInstance()->GetTimeScale(); }
    static bool IsCursorShown() { return GameServices::myCursor->IsVisible(); }

    using Sound = std::tuple<SoundCall::Kind, SoundId, bool>;
    using Volume = std::pair<SoundId, float>;
    // The plays, one-shots and stops asked for since the last take, as (kind, id, flag); the volume changes
    // apart, as (id, volume).
    std::vector<Sound> TakeSounds()
    {
        std::vector<Sound> taken;
        for (const SoundCall& call : mySounds)
        {
            if (call.myKind != SoundCall::Kind::SetVolume)
            {
                taken.emplace_back(call.myKind, call.myId, call.myFlag);
            }
        }
        mySounds.clear();
        return taken;
    }
    std::vector<Volume> TakeVolumes()
    {
        std::vector<Volume> taken;
        std::vector<SoundCall> others;
        for (const SoundCall& call : mySounds)
        {
            if (call.myKind == SoundCall::Kind::SetVolume)
            {
                taken.emplace_back(call.myId, call.myVolume);
            }
            else
            {
                others.push_back(call);
            }
        }
        mySounds = others;
        return taken;
    }
    // Loads the canvases written so far and then aScene into a new scene handler: a change asked for in an
    // earlier scene is forgotten. The old scene's canvases go before the registry they point into.
    std::string LoadFresh(const std::string& aScene)
    {
        GameServices::mySceneHandler.reset();
        LoadCanvases();
        return Load(aScene);
    }

    GameWorld myWorld;
    // The unscaled length of one frame.
    float myStep = FRAME;
};

using Kind = SoundCall::Kind;
} // namespace ScreenTest
