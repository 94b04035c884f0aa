// The end-to-end probe: a behaviour linked into a copy of the game executable. It drives the run through the
// game's own paths: the frame clock advances by 1/64 s per rendered frame (a manual performance counter),
// scripted key messages go through the window's queue, the first scene changes scene through the scene handler,
// and the second closes the window. With tag 3 the first scene is left to the splash screen, and tag 4 waits in
// the title scene it changes to, where it moves the mouse over the menu. Each step prints an "E2E" line that the
// driver script checks.
#include "BehaviourBase.h"
#include "BehaviourRegistry.h"
#include "GameServices.h"
#include "SceneHandler.h"

#include "vesk/engine/Engine.h"

#include "Win32/PerformanceCounter.h"
#include "Win32/Win32Messages.h"
#include "Win32/Win32RawInput.h"
#include "Win32/Win32TestSeams.h"
#include "Win32/Win32VirtualKeys.h"
#include "Win32/Win32Window.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{
constexpr int64_t TICKS_PER_FRAME = 156250; // 1/64 s at 10 MHz, exact in float
constexpr int KEY_FRAME = 5;
constexpr int CHANGE_FRAME = 30;
constexpr int CLOSE_FRAME = 120;
constexpr int MAX_FRAMES = 3000;

int gInits = 0;
int gRenderedFrames = 0;

HWND GetGameWindow()
{
    Orv::Engine* engine = Orv::Engine::GetInstance();
    return engine != nullptr && engine->GetHWND() != nullptr ? *engine->GetHWND() : nullptr;
}

class E2EProbe : public BehaviourBase
{
public:
    void Init(std::vector<Orv::ScenePropertyDefinition>& aProperties,
              std::shared_ptr<Orv::SceneObject> aSceneObject) override
    {
        BehaviourBase::Init(aProperties, aSceneObject);
        myTag = GetProperty<int>("Tag");
        ++gInits;
        std::printf("E2E init %s tag %d (%d)\n", GameServices::mySceneHandler->GetCurrentSceneName().c_str(), myTag,
                    gInits);
        // Tag 4 waits in the title scene that the splash screen changes to.
        if (myTag == 4)
        {
            std::printf("E2E fullscreen %d after %d frames\n", Orv::Engine::GetInstance()->IsFullscreen() ? 1 : 0,
                        gRenderedFrames);
        }
        if (Win32Test::GetWindowIcon(GetGameWindow(), ICON_SMALL) != nullptr &&
            Win32Test::GetWindowIcon(GetGameWindow(), ICON_BIG) != nullptr)
        {
            std::printf("E2E window icons set\n");
        }
        std::fflush(stdout);
    }

    void Update() override
    {
        ++myUpdates;
        const HWND window = GetGameWindow();
        if (myTag == 1 && myUpdates == KEY_FRAME)
        {
            PostMessageW(window, WM_KEYDOWN, VK_F1, 0);
        }
        if (myTag == 1 && myUpdates == KEY_FRAME + 1)
        {
            PostMessageW(window, WM_KEYUP, VK_F1, 0);
        }
        // The mouse moves over the title menu, which brings the game's cursor back.
        if (myTag == 4 && myUpdates == KEY_FRAME)
        {
            PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(40, 30));
            PostMessageW(window, WM_INPUT, RIM_INPUT, reinterpret_cast<LPARAM>(Win32Test::MakeRawMouse(4, 3)));
        }
        if (myTag == 1 && myUpdates == CHANGE_FRAME)
        {
            std::printf("E2E change after %d updates\n", myUpdates);
            GameServices::mySceneHandler->ChangeScene("E2ESecond.kvs");
        }
        if ((myTag == 2 || myTag == 4) && myUpdates == CLOSE_FRAME)
        {
            std::printf("E2E close after %d updates, %d frames\n", myUpdates, gRenderedFrames);
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
        std::fflush(stdout);
    }

    // Rendering runs every frame, also while a fade-out holds the updates, so the clock advances here.
    void Render() override
    {
        Win32Test::AdvancePerformanceCounter(TICKS_PER_FRAME);
        if (++gRenderedFrames == MAX_FRAMES)
        {
            std::printf("E2E gave up after %d frames\n", gRenderedFrames);
            GameServices::Quit();
        }
    }

private:
    int myTag = 0;
    int myUpdates = 0;
};

const bool gRegistered = [] {
    Win32Test::SetManualPerformanceCounter(true);
    // The splash screen switches to full screen, which renders at the screen's size: a small screen keeps the
    // run as small as its window.
    Win32Test::SetScreenSize(320, 180);
    BehaviourRegistry::Register("E2EProbe", [] { return std::unique_ptr<BehaviourBase>(new E2EProbe()); });
    return true;
}();
} // namespace
