// Internal to the Win32 stand-in: the bookkeeping behind window handles, the message queue, raw input and icons,
// shared by the files of this folder. Win32 state is canonical here; SDL only mirrors it.
#pragma once

#include "Win32/Win32Messages.h"
#include "Win32/Win32RawInput.h"
#include "Win32/Win32TestSeams.h"
#include "Win32/Win32Window.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace Win32Internal
{
struct WindowRecord
{
    HWND hwnd = nullptr;
    std::wstring className;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR userData = 0;
    RECT outer{};        // screen coordinates
    RECT insets{};       // frame thickness per side: client = outer minus insets
    RECT restoreOuter{}; // outer rectangle before maximize or minimize
    bool shownOnce = false;
    bool destroying = false;
    bool destroyed = false;
    HICON iconSmall = nullptr;
    HICON iconBig = nullptr;
    SDL_Window* sdlWindow = nullptr;
    uint32_t sdlWindowId = 0;
    int sdlWidth = 0; // last size given to SDL, to recognise SDL's echo of our own resizes
    int sdlHeight = 0;
};

struct IconRecord
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct State
{
    // Records are never erased before Reset, so pointers to them survive re-entrant window procedures.
    std::map<uintptr_t, std::unique_ptr<WindowRecord>> windows;
    std::map<std::wstring, WNDCLASSEXW> classes;
    std::deque<MSG> queue;
    bool quitPosted = false;
    int quitCode = 0;
    std::vector<RAWINPUTDEVICE> rawRegistrations;
    std::map<uintptr_t, RAWINPUT> rawRecords;
    std::map<uintptr_t, IconRecord> icons;
    uintptr_t nextWindowId = 1;
    uintptr_t nextRawId = 1;
    uintptr_t nextIconId = 1;
    int cursorCounter = 0;
    int dispatchDepth = 0;

    // Test seams.
    int screenWidth = 0; // 0: ask SDL
    int screenHeight = 0;
    RECT workArea{}; // empty: SDL's usable bounds, or the whole screen when its size is set
    RECT frameInsets{8, 31, 8, 8};
    bool createGlWindows = true;
    bool failNext[5] = {};
    std::vector<Win32Test::MessageLogEntry> log;
    Win32Test::CallCounts counts;
};

State& GetState();
// Live windows only (not destroyed); null otherwise.
WindowRecord* FindLiveWindow(HWND aWindow);
WindowRecord* FindWindowBySdlId(uint32_t aId);
// Takes a pending one-shot failure injection.
bool TakeFailure(Win32Test::Failure aFailure);

// Starts SDL's video subsystem on first use; false when no video driver works.
bool EnsureVideo();
bool IsVideoStarted();

// Calls the window's procedure, logged as sent or dispatched.
LRESULT CallProcedure(WindowRecord& aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam, bool aSent);

// Frame and client geometry.
RECT InsetsForStyle(DWORD aStyle);
int ClientWidth(const WindowRecord& aWindow);
int ClientHeight(const WindowRecord& aWindow);
void SendSize(WindowRecord& aWindow, WPARAM aType);

// What the window manager does to a window: user resize, maximize, minimize, restore.
void ApplyUserResize(WindowRecord& aWindow, int aClientWidth, int aClientHeight);
void ApplyMaximize(WindowRecord& aWindow);
void ApplyMinimize(WindowRecord& aWindow);
void ApplyRestore(WindowRecord& aWindow);

// Mirrors an icon to the SDL window.
void MirrorIcon(WindowRecord& aWindow);
bool IsIcon(HICON aIcon);

// Raw input records behind WM_INPUT handles.
HRAWINPUT StoreRawRecord(const RAWINPUT& aRecord);
void FreeRawRecord(HRAWINPUT aHandle);
bool IsRawMouseRegistered(HWND* aTarget);

// Translates pending SDL events into queued or sent messages.
void PumpSdlEvents();

std::string ToUtf8(std::wstring_view aText);
} // namespace Win32Internal
