// The Win32 stand-in's shared bookkeeping, SDL video start-up and the test seams.
#include "Win32/Win32WindowState.h"

#include "Win32/StringConversion.h"
#include "Win32/Win32Sdl.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>

namespace Win32Internal
{
namespace
{
// Kept outside State on purpose: Reset replaces the whole State, but SDL stays started, and a
// forgotten start would make EnsureVideo initialise it again.
bool gVideoStarted = false;
}

State& GetState()
{
    static State state;
    return state;
}

// The handle is just the map key cast to a pointer and must never be dereferenced. Destroyed
// windows keep their record until Reset, so finding an entry is not enough and the destroyed flag
// has to be checked too.
WindowRecord* FindLiveWindow(HWND aWindow)
{
    if (aWindow == nullptr)
    {
        return nullptr;
    }
    State& state = GetState();
    auto it = state.windows.find(reinterpret_cast<uintptr_t>(aWindow));
    if (it == state.windows.end() || it->second->destroyed)
    {
        return nullptr;
    }
    return it->second.get();
}

// The map is keyed by handle, hence the scan. A record without an SDL window keeps id 0, and the
// null check stops such a record from matching.
WindowRecord* FindWindowBySdlId(uint32_t aId)
{
    for (auto& [id, window] : GetState().windows)
    {
        if (!window->destroyed && window->sdlWindow != nullptr && window->sdlWindowId == aId)
        {
            return window.get();
        }
    }
    return nullptr;
}

bool TakeFailure(Win32Test::Failure aFailure)
{
    // Reading and clearing together makes the failure one-shot: after one FailNext, the first call
    // for that kind returns true and the next returns false.
    bool& flag = GetState().failNext[static_cast<int>(aFailure)];
    const bool fail = flag;
    flag = false;
    return fail;
}

bool EnsureVideo()
{
    if (gVideoStarted)
    {
        return true;
    }
    // The engine handles closing itself through WM_CLOSE; SDL must not turn signals or the last window's close
    // into a quit of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The hints come first because SDL looks at the signal hint while starting. A failed start
    // leaves the flag false, so a later call tries again.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        printf("SDL video could not start: %s\n", SDL_GetError());
        return false;
    }
    gVideoStarted = true;
    return true;
}

bool IsVideoStarted()
{
    return gVideoStarted;
}

LRESULT CallProcedure(WindowRecord& aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam, bool aSent)
{
    State& state = GetState();
    ++state.dispatchDepth;
    // Logged before the call, so an outer message precedes those its procedure sends. Depth is
    // already raised: a top-level message logs 1, one sent from inside its procedure 2.
    state.log.push_back({aWindow.hwnd, aMessage, aWParam, aLParam, aSent, state.dispatchDepth});
    const LRESULT result = aWindow.procedure != nullptr ? aWindow.procedure(aWindow.hwnd, aMessage, aWParam, aLParam)
                                                        : DefWindowProcW(aWindow.hwnd, aMessage, aWParam, aLParam);
    --state.dispatchDepth;
    return result;
}

std::string ToUtf8(std::wstring_view aText)
{
    const int length = static_cast<int>(aText.size());
    // The first pass only measures. The explicit length means the view needs no terminator and
    // none is counted: a lone U+00E9 gives size 2. A result of 0 yields an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, aText.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(std::max(size, 0)), '\0');
    if (size > 0)
    {
        WideCharToMultiByte(CP_UTF8, 0, aText.data(), length, text.data(), size, nullptr, nullptr);
    }
    return text;
}
} // namespace Win32Internal

using namespace Win32Internal;

namespace Win32Sdl
{
SDL_Window* GetSdlWindow(HWND aWindow)
{
    WindowRecord* window = FindLiveWindow(aWindow);
    return window != nullptr ? window->sdlWindow : nullptr;
}

bool GetClientSize(HWND aWindow, int& aWidth, int& aHeight)
{
    WindowRecord* window = FindLiveWindow(aWindow);
    if (window == nullptr)
    {
        return false;
    }
    aWidth = ClientWidth(*window);
    aHeight = ClientHeight(*window);
    return true;
}

bool EnsureVideo()
{
    // The qualification matters: a plain EnsureVideo() here would find this function first and
    // recurse forever.
    return Win32Internal::EnsureVideo();
}

// SDL applies these attributes to windows created afterwards, so call this once video is started
// and before creating the window.
void SetGlWindowAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 1);
}
} // namespace Win32Sdl

namespace Win32Test
{
// Frees the records without sending any window message. Don't call it from inside a window
// procedure, since CallProcedure still uses its record and the depth counter afterwards.
void Reset()
{
    State& state = GetState();
    for (auto& [id, window] : state.windows)
    {
        if (window->sdlWindow != nullptr)
        {
            // State holds plain SDL pointers, so replacing it would leak these windows.
            SDL_DestroyWindow(window->sdlWindow);
        }
    }
    // Shows the pointer again to match the fresh cursor counter of 0, and drops queued events that
    // may name windows just destroyed.
    if (IsVideoStarted())
    {
        SDL_ShowCursor(SDL_ENABLE);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Handle numbering restarts as well, so a handle kept from before may later match a new
    // window.
    state = State{};
}

void SetScreenSize(int aWidth, int aHeight)
{
    GetState().screenWidth = aWidth;
    GetState().screenHeight = aHeight;
}

void SetWorkArea(LONG aLeft, LONG aTop, LONG aRight, LONG aBottom)
{
    GetState().workArea = {aLeft, aTop, aRight, aBottom};
}

// Each record has its own insets, which this leaves alone. With insets 8, 31, 8, 8, an outer size
// of 816 by 639 leaves an 800 by 600 client area.
void SetFrameInsets(LONG aLeft, LONG aTop, LONG aRight, LONG aBottom)
{
    GetState().frameInsets = {aLeft, aTop, aRight, aBottom};
}

void SetCreateGlWindows(bool aCreate)
{
    GetState().createGlWindows = aCreate;
}

// Stays armed until TakeFailure consumes it or Reset clears it; arming twice still gives one
// failure.
void FailNext(Failure aFailure)
{
    GetState().failNext[static_cast<int>(aFailure)] = true;
}

// This is the live log, not a snapshot: later messages may move its entries, so copy what must
// outlast them.
const std::vector<MessageLogEntry>& GetMessageLog()
{
    return GetState().log;
}

void ClearMessageLog()
{
    GetState().log.clear();
}

const CallCounts& GetCallCounts()
{
    return GetState().counts;
}

int LiveWindowCount()
{
    int count = 0;
    for (auto& [id, window] : GetState().windows)
    {
        // Destroyed records remain in the map, so its size would count too many.
        count += window->destroyed ? 0 : 1;
    }
    return count;
}

HICON GetWindowIcon(HWND aWindow, WPARAM aWhich)
{
    WindowRecord* window = FindLiveWindow(aWindow);
    if (window == nullptr)
    {
        return nullptr;
    }
    // Any value other than ICON_SMALL selects the big icon.
    return aWhich == ICON_SMALL ? window->iconSmall : window->iconBig;
}

int GetCursorCounter()
{
    return GetState().cursorCounter;
}

std::vector<RAWINPUTDEVICE> GetRawRegistrations()
{
    return GetState().rawRegistrations;
}

bool GetIconSize(HICON aIcon, int& aWidth, int& aHeight)
{
    auto& icons = GetState().icons;
    auto it = icons.find(reinterpret_cast<uintptr_t>(aIcon));
    if (it == icons.end())
    {
        return false;
    }
    aWidth = it->second.width;
    aHeight = it->second.height;
    return true;
}

HRAWINPUT MakeRawMouse(LONG aDeltaX, LONG aDeltaY)
{
    RAWINPUT record{};
    record.header.dwType = RIM_TYPEMOUSE;
    record.header.dwSize = sizeof(RAWINPUT);
    record.data.mouse.usFlags = MOUSE_MOVE_RELATIVE;
    record.data.mouse.lLastX = aDeltaX;
    record.data.mouse.lLastY = aDeltaY;
    return StoreRawRecord(record);
}

HRAWINPUT MakeRawKeyboard(USHORT aVirtualKey)
{
    RAWINPUT record{};
    record.header.dwType = RIM_TYPEKEYBOARD;
    // Covers just the header and keyboard part, unlike the mouse record, which reports the full
    // RAWINPUT size.
    record.header.dwSize = sizeof(RAWINPUTHEADER) + sizeof(RAWKEYBOARD);
    record.data.keyboard.VKey = aVirtualKey;
    record.data.keyboard.Message = 0x0100; // WM_KEYDOWN
    return StoreRawRecord(record);
}

void SimulateUserResize(HWND aWindow, int aClientWidth, int aClientHeight)
{
    if (WindowRecord* window = FindLiveWindow(aWindow))
    {
        ApplyUserResize(*window, aClientWidth, aClientHeight);
    }
}

void SimulateMaximize(HWND aWindow)
{
    if (WindowRecord* window = FindLiveWindow(aWindow))
    {
        ApplyMaximize(*window);
    }
}

void SimulateMinimize(HWND aWindow)
{
    if (WindowRecord* window = FindLiveWindow(aWindow))
    {
        ApplyMinimize(*window);
    }
}

void SimulateRestore(HWND aWindow)
{
    if (WindowRecord* window = FindLiveWindow(aWindow))
    {
        ApplyRestore(*window);
    }
}

void SimulateClose(HWND aWindow)
{
    // Posted, not sent: the window's procedure sees the close only when the message loop
    // dispatches it.
    PostMessageW(aWindow, WM_CLOSE, 0, 0);
}
} // namespace Win32Test
