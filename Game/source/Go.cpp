// The entry routine: settings, engine start with the window hook that builds the game services, the window icon,
// the game world and the frame loop.
#include "Go.h"

#include "GameServices.h"
#include "GameWorld.h"
#include "SceneHandler.h"

#include "vesk/core/StartTimings.h"
#include "vesk/engine/Engine.h"
#include "vesk/input/InputManager.h"
#include "vesk/settings/Settings.h"

#include "Win32/ConsoleInput.h"
#include "Win32/ProcessMemory.h"
#include "Win32/Win32Messages.h"
#include "Win32/Win32Window.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>

namespace
{
// What the game keeps in memory once the main level is loaded, most of it textures and render targets: asked for
// as the process's working set before anything is created, so that on a system that maps memory on first touch
// the start and the level's load do not wait page by page for it (ProcessMemory.h).
constexpr SIZE_T WORKING_SET_MINIMUM = SIZE_T{384} << 20;
constexpr SIZE_T WORKING_SET_MAXIMUM = SIZE_T{2048} << 20;

LRESULT GameWindowHook(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam)
{
    GameServices::GetInstance();
    if (!GameServices::myInputManager->HandleMessage(aMessage, aWParam, aLParam) && aMessage == WM_DESTROY)
    {
        GameServices::Quit();
        PostQuitMessage(0);
    }
    return 0;
}

// A window larger than the display cannot be made on it (the device fails on one of 100000 x 100000 and the
// start ends far from its cause): refused with one line naming the key, and the default size, made to fit the
// display, is used. A render size that followed the window (the file gave none) follows it again.
void FitWindowToDisplay(Orv::EngineCreateParameters& aParameters)
{
    const Orv::Vector2<uint32_t> display{static_cast<uint32_t>(std::max(GetSystemMetrics(SM_CXSCREEN), 1)),
                                         static_cast<uint32_t>(std::max(GetSystemMetrics(SM_CYSCREEN), 1))};
    const Orv::Vector2<uint32_t> asked = aParameters.myWindowSize;
    if (asked.x <= display.x && asked.y <= display.y)
    {
        return;
    }
    const Orv::Vector2<uint32_t> fallback = Orv::EngineCreateParameters().myWindowSize;
    const Orv::Vector2<uint32_t> fitted{std::min(fallback.x, display.x), std::min(fallback.y, display.y)};
    std::printf("settings/Game.json: \"window_settings\".\"window_size\" %u x %u is larger than the display (%u x %u); "
                "using %u x %u\n",
                asked.x, asked.y, display.x, display.y, fitted.x, fitted.y);
    if (aParameters.myRenderSize == asked)
    {
        aParameters.myRenderSize = fitted;
    }
    aParameters.myWindowSize = fitted;
}

// Reads "settings/Game.json" into the start parameters. Without it the engine would start on the default asset
// folders and fail later for a reason that does not name the file, so a missing or broken file fails the start.
bool LoadGameSettings()
{
    try
    {
        if (Orv::LoadSettings("Game.json"))
        {
            FitWindowToDisplay(Orv::GetEngineCreateParameters());
            return true;
        }
        std::printf("Failed to load settings/Game.json: the file cannot be opened\n");
    }
    catch (const std::exception& aError)
    {
        std::printf("Failed to load settings/Game.json: %s\n", aError.what());
    }
    std::fflush(stdout);
    return false;
}

void SetWindowIcon()
{
    HANDLE icon = LoadImageW(nullptr, L"T_icon.ico", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_LOADFROMFILE);
    if (icon == nullptr)
    {
        return;
    }
    HWND* windowSlot = Orv::Engine::GetInstance()->GetHWND();
    if (windowSlot == nullptr)
    {
        return;
    }
    const LPARAM iconParam = reinterpret_cast<LPARAM>(icon);
    HWND window = *windowSlot;
    SendMessageW(window, WM_SETICON, ICON_SMALL, iconParam);
    SendMessageW(window, WM_SETICON, ICON_BIG, iconParam);
    SendMessageW(GetWindow(window, GW_OWNER), WM_SETICON, ICON_SMALL, iconParam);
    SendMessageW(GetWindow(window, GW_OWNER), WM_SETICON, ICON_BIG, iconParam);
}

// Keeps the reason for a failed start on a console until the player has read it. The shell's "pause" would run
// a command and wait for a key even with no one to press it; this waits for Enter only when standard input is
// a terminal, and a start from a script, a pipe or a test returns at once.
void PauseOnATerminal()
{
    if (WinCrt::_isatty(0) == 0)
    {
        return;
    }
    std::printf("Press Enter to continue . . .\n");
    std::fflush(stdout);
    for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar())
    {
    }
}

// With timings on, the parts of the first frame and of each frame that loaded a scene: its update (the load
// itself), its render (a scene's first draw) and its present, and the program's start to the first present.
class FrameTimings
{
public:
    explicit FrameTimings(bool aIsFirstFrame)
        : myIsFirstFrame(aIsFirstFrame), myLoadCount(GameServices::mySceneHandler->GetLoadCount())
    {
    }

    void EndUpdate()
    {
        if (mySteps.IsEnabled())
        {
            if (myIsFirstFrame)
            {
                mySteps.SetPrefix("first frame: ");
            }
            else if (GameServices::mySceneHandler->GetLoadCount() != myLoadCount)
            {
                mySteps.SetPrefix("load frame of " + GameServices::mySceneHandler->GetCurrentSceneName() + ": ");
            }
            else
            {
                mySteps.Stop();
            }
        }
        mySteps.End("update");
    }
    void EndRender() { mySteps.End("render"); }
    void EndPresent()
    {
        mySteps.End("present");
        if (mySteps.IsEnabled() && myIsFirstFrame)
        {
            Orv::StartTimings::Record("program start to first present",
                                      Orv::StartTimings::Since(Orv::StartTimings::GetProgramStart()));
        }
    }

private:
    Orv::StartTimings::Steps mySteps;
    bool myIsFirstFrame;
    int myLoadCount;
};

// The game from the icon to the end of the frame loop. False when the services could not be built or an error
// ended the game; the message is printed.
bool Play(char** aArgv)
{
    // The window normally sends messages while it is set up; this covers a start during which none arrived.
    GameServices::GetInstance();
    if (!GameServices::GetStartFailure().empty())
    {
        std::printf("%s\n", GameServices::GetStartFailure().c_str());
        return false;
    }
    SetWindowIcon();
    // An error out of the game (a broken canvas file read at start) must still end it in order below, not
    // unwind into an exit that frees what the preload and audio threads use.
    try
    {
        GameWorld world;
        world.Init(aArgv);
        Orv::StartTimings::Record("program start to the first scene loaded",
                                  Orv::StartTimings::Since(Orv::StartTimings::GetProgramStart()));
        Orv::Engine* engine = Orv::Engine::GetInstance();
        bool isFirstFrame = true;
        if (engine->BeginFrame())
        {
            do
            {
                FrameTimings timings(isFirstFrame);
                GameServices::myInputManager->Update();
                GameServices::myInputManager->PollGamepad();
                world.Update(engine->GetDeltaTime());
                timings.EndUpdate();
                world.Render();
                timings.EndRender();
                engine->EndFrame();
                timings.EndPresent();
                isFirstFrame = false;
                if (GameServices::myShouldQuit)
                {
                    break;
                }
            } while (engine->BeginFrame());
        }
    }
    catch (const std::exception& aError)
    {
        std::printf("%s\n", aError.what());
        return false;
    }
    return true;
}
} // namespace

bool Go(char** aArgv)
{
    FreeConsole();
    SetProcessWorkingSetSize(GetCurrentProcess(), WORKING_SET_MINIMUM, WORKING_SET_MAXIMUM);
    const bool settingsLoaded = LoadGameSettings();
    Orv::EngineCreateParameters& parameters = Orv::GetEngineCreateParameters();
    parameters.myWindowProcCallback = &GameWindowHook;
    parameters.myDebugFeatures = Orv::ToBits(Orv::DebugFeature::Filewatcher);
    bool started = false;
    {
        Orv::StartTimings::Scope timing("engine start");
        started = settingsLoaded && Orv::Engine::Start();
    }
    if (!started)
    {
        // The window's first message built the services, and with them the main level's preload thread: it is
        // joined here, while the registries it fills still exist, not during the exit's static destruction.
        GameServices::DestroyServices();
        PauseOnATerminal();
        return false;
    }
    const bool played = Play(aArgv);
    Orv::Engine::Shutdown();
    // Joined here too: a game that ends before the preload has finished would otherwise leave it reading while
    // the exit frees the registries it fills.
    GameServices::DestroyServices();
    if (!played)
    {
        std::fflush(stdout);
        PauseOnATerminal();
    }
    return played;
}
