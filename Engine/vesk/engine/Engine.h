// The one engine object of the process: owns the window, the device, the graphics engine, the texture manager,
// the text service and the file watcher, and keeps the frame clock. Start-up, the frame steps and shutdown live
// in EngineLifecycle.cpp; construction and time keeping in Engine.cpp.
#pragma once

#include "vesk/Math/Color.h"
#include "vesk/Math/Vector.h"
#include "vesk/engine/Timer.h"
#include "vesk/settings/EngineCreateParameters.h"

#include "Win32/WinTypes.h"

#include <cstdint>

namespace Orv
{
class WindowHandler;
class DX11;
class GraphicsEngine;
class TextureManager;
class TextService;
class FileWatcher;
class EngineCallbacks;

class Engine
{
public:
    // Creates the engine from the process-wide start parameters and initialises it. False when an engine already
    // exists or initialisation fails (the instance then stays published; the caller ends the program).
    static bool Start();
    // Deletes the model factory and the engine with all its members; the instance becomes null.
    static void Shutdown();
    // Null before Start and after Shutdown.
    static Engine* GetInstance();

    // Pumps messages, runs pending reloads, clears the back buffer. False ends the main loop.
    bool BeginFrame();
    // Advances the clock, presents, and applies a pending resize.
    void EndFrame();
    void SetFullscreen(bool aFullscreen);
    void HandleResize();

    // Scaled frame time: a time scale of 0 freezes it. The whole frame sees the values of the last tick.
    float GetDeltaTime() const { return myDeltaTime; }
    float GetTotalTime() const { return myTotalTime; }
    float GetUnscaledDeltaTime() const { return myUnscaledDeltaTime; }
    float GetUnscaledTotalTime() const { return myUnscaledTotalTime; }
    float GetTimeScale() const { return myTimeScale; }
    // Applies from the next tick on; the current frame keeps its delta.
    void SetTimeScale(float aTimeScale) { myTimeScale = aTimeScale; }
    // Frames per second of the last unscaled step; 0 before the first measured step.
    float GetFPS() const { return myUnscaledDeltaTime > 0.0f ? 1.0f / myUnscaledDeltaTime : 0.0f; }
    // The draws of the previous frame (the counter is latched at each frame start).
    uint32_t GetDrawCallCount() const;

    // One timer tick with AdvanceTime as its step: EndFrame's first step.
    void TickTimer();
    // Turns the timer's last step into the published times.
    void AdvanceTime();
    const Timer& GetTimer() const { return myTimer; }

    // The render size of the engine's parameters copy, which follows window resizes.
    Vector2<unsigned int> GetRenderSize() const { return myParameters.myRenderSize; }
    // The parameters' window-handle pointer; the caller reads the handle through it.
    HWND* GetHWND() const { return myParameters.myHwnd; }
    // The value last given to SetFullscreen; false at start, even when starting in fullscreen.
    bool IsFullscreen() const { return myIsFullscreen; }
    // Used from the next frame start on.
    void SetClearColor(const Color& aColor) { myParameters.myClearColor = aColor; }
    // The engine's own copy of the start parameters.
    const EngineCreateParameters& GetCreateParameters() const { return myParameters; }
    EngineCreateParameters& GetCreateParameters() { return myParameters; }

    // True when all nine feature bits are on or the asked one is; false without an engine. Reads the engine's
    // copy, so later edits of the process-wide record change nothing.
    static bool IsDebugFeatureOn(DebugFeature aFeature);

    // Set by WM_SIZE and SetFullscreen; EndFrame resizes once the frame is presented.
    void SetResizePending() { myResizePending = true; }
    bool IsResizePending() const { return myResizePending; }
    bool ShouldQuit() const { return myShouldQuit; }

    WindowHandler* GetWindowHandler() const { return myWindowHandler; }
    DX11* GetDX11() const { return myDX11; }
    GraphicsEngine* GetGraphicsEngine() const { return myGraphicsEngine; }
    TextureManager* GetTextureManager() const { return myTextureManager; }
    TextService* GetTextService() const { return myTextService; }
    FileWatcher* GetFileWatcher() const { return myFileWatcher; }
    EngineCallbacks* GetCallbacks() const { return myCallbacks; }

    // Test seams: an engine constructed from the process-wide parameters and published, without Init (no
    // window, no device; every member but the callbacks null). Null when an engine exists already.
    static Engine* CreateForTesting();
    // Deletes an engine made by CreateForTesting (its callbacks too, no other member) and clears the instance.
    static void DestroyForTesting();
    // Members a windowless test supplies itself; the test keeps ownership.
    void SetTextureManagerForTesting(TextureManager* aTextureManager) { myTextureManager = aTextureManager; }
    void SetGraphicsEngineForTesting(GraphicsEngine* aGraphicsEngine) { myGraphicsEngine = aGraphicsEngine; }
    void SetTextServiceForTesting(TextService* aTextService) { myTextService = aTextService; }
    void SetFileWatcherForTesting(FileWatcher* aFileWatcher) { myFileWatcher = aFileWatcher; }

private:
    // Start's construction steps: member pointers null, the parameters copied, the timer started, the screen size
    // taken for fullscreen or maximized starts, the callbacks collected.
    Engine();
    ~Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Start's initialisation steps (EngineLifecycle.cpp).
    bool Init();
    static void Publish(Engine* aEngine);

    WindowHandler* myWindowHandler = nullptr;
    DX11* myDX11 = nullptr;
    GraphicsEngine* myGraphicsEngine = nullptr;
    TextureManager* myTextureManager = nullptr;
    TextService* myTextService = nullptr;
    EngineCreateParameters myParameters;
    EngineCallbacks* myCallbacks = nullptr;
    FileWatcher* myFileWatcher = nullptr;
    bool myResizePending = false;
    float myTotalTime = 0.0f;
    float myUnscaledTotalTime = 0.0f;
    float myDeltaTime = 0.0f;
    float myUnscaledDeltaTime = 0.0f;
    float myTimeScale = 1.0f;
    Timer myTimer;
    bool myShouldQuit = false;
    bool myIsFullscreen = false;
};

// The process-wide draw-call counter: every GPU draw counts once; each frame start latches the count as the
// previous frame's and restarts it. Needs no engine, so drawers count in windowless tests too.
void CountDrawCall();
// Counts a draw of no instances as the counter's one draw, but not in the total below: it changes no pixel.
void CountEmptyDrawCall();
uint32_t GetDrawCallCounter();
// Previous-frame count := counter; counter := 0.
void LatchDrawCallCount();
uint32_t GetPreviousFrameDrawCallCount();
// Every draw counted since the process started, empty ones left out; never latched, so a change tells that
// something was drawn.
uint64_t GetDrawCallTotal();
} // namespace Orv
