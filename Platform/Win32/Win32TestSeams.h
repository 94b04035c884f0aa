// Test seams of the Win32 window stand-in: reset, screen and frame geometry, a log of every message that reached
// a window procedure, call counters, failure injection, synthetic raw input and the window manager's actions.
#pragma once

#include "Win32/WinTypes.h"

#include <vector>

struct RAWINPUTDEVICE;

namespace Win32Test
{
struct MessageLogEntry
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool sent; // true: called synchronously (sent); false: dispatched from the queue
    int depth; // nesting of window-procedure calls, 1 for the outermost
};

struct CallCounts
{
    int createWindow = 0;
    int destroyWindow = 0;
    int setWindowPos = 0;
    int showWindow = 0;
    int registerClass = 0;
};

enum class Failure
{
    CreateWindow,
    RegisterClass,
    LoadImage,
    RegisterRawInputDevices,
    GetRawInputData,
};

// Destroys every SDL window and forgets all windows, classes, queued messages, the quit flag, raw input, icons,
// the cursor counter, the log and counters, and every seam below. Not to be called from a window procedure.
void Reset();

// Screen size answered by GetSystemMetrics and used to maximize frameless windows; 0, 0 asks SDL's display 0.
void SetScreenSize(int aWidth, int aHeight);
// The work area (the screen without the taskbar) that framed windows maximize into; an empty rectangle takes
// SDL's usable bounds of display 0, or the whole screen while SetScreenSize holds a size.
void SetWorkArea(LONG aLeft, LONG aTop, LONG aRight, LONG aBottom);
// Frame thickness of windows with a caption or thick frame, maximized or not (popups have none); the top one
// holds the caption, the other three are the borders.
void SetFrameInsets(LONG aLeft, LONG aTop, LONG aRight, LONG aBottom);
// Off: SDL windows are made without OpenGL (faster, for tests that draw nothing).
void SetCreateGlWindows(bool aCreate);

// The next call of that kind fails.
void FailNext(Failure aFailure);

const std::vector<MessageLogEntry>& GetMessageLog();
void ClearMessageLog();
const CallCounts& GetCallCounts();

int LiveWindowCount();
HICON GetWindowIcon(HWND aWindow, WPARAM aWhich);
int GetCursorCounter();
std::vector<RAWINPUTDEVICE> GetRawRegistrations();
// Icon size of a handle from LoadImageW; false for an unknown handle.
bool GetIconSize(HICON aIcon, int& aWidth, int& aHeight);

// Live raw-input handles, as a WM_INPUT message carries them.
HRAWINPUT MakeRawMouse(LONG aDeltaX, LONG aDeltaY);
HRAWINPUT MakeRawKeyboard(USHORT aVirtualKey);

// The window manager's actions, with their synchronous messages as on Windows.
void SimulateUserResize(HWND aWindow, int aClientWidth, int aClientHeight);
void SimulateMaximize(HWND aWindow);
void SimulateMinimize(HWND aWindow);
void SimulateRestore(HWND aWindow);
// The close button: posts WM_CLOSE.
void SimulateClose(HWND aWindow);
} // namespace Win32Test
