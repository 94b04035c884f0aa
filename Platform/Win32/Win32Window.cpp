// Win32 window classes and windows: creation, destruction, show states, geometry and style words, with the
// messages Windows sends synchronously during these calls. SDL mirrors size, position, frame and visibility.
#include "Win32/Win32WindowState.h"

#include "Win32/Win32Sdl.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>

using namespace Win32Internal;

namespace Win32Internal
{
namespace
{
// Takes the size set by the test seam, then SDL's display 0, then 1920 x 1080. The seam counts
// only when both numbers are positive: 1280 x 0 falls through to SDL.
void ScreenSize(int& aWidth, int& aHeight)
{
    const State& state = GetState();
    if (state.screenWidth > 0 && state.screenHeight > 0)
    {
        aWidth = state.screenWidth;
        aHeight = state.screenHeight;
        return;
    }
    SDL_Rect bounds{};
    if (EnsureVideo() && SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
    {
        aWidth = bounds.w;
        aHeight = bounds.h;
        return;
    }
    aWidth = 1920;
    aHeight = 1080;
}

RECT WorkArea()
{
    const State& state = GetState();
    if (state.workArea.right > state.workArea.left && state.workArea.bottom > state.workArea.top)
    {
        return state.workArea;
    }
    SDL_Rect bounds{};
    // SDL's usable bounds belong to the real display, so they are not asked while a test screen
    // size is set; the work area is then that whole screen.
    if ((state.screenWidth <= 0 || state.screenHeight <= 0) && EnsureVideo() &&
        SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
    {
        return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    }
    int width = 0;
    int height = 0;
    ScreenSize(width, height);
    return {0, 0, width, height};
}

bool HasFrame(DWORD aStyle)
{
    // One bit is enough: a window with WS_THICKFRAME and no caption still counts as framed.
    return (aStyle & (WS_CAPTION | WS_THICKFRAME)) != 0;
}

// Copies the record's geometry to SDL, whose size and position are those of the client area, not
// of the outer rectangle. Without an SDL window the record alone carries the geometry.
void MirrorGeometry(WindowRecord& aWindow)
{
    if (aWindow.sdlWindow == nullptr)
    {
        return;
    }
    // The insets decide the border here, not the style, because a style write must not change the
    // frame before Reposition recomputes the insets.
    SDL_SetWindowBordered(aWindow.sdlWindow, aWindow.insets.top != 0 ? SDL_TRUE : SDL_FALSE);
    // SDL windows cannot be 0 x 0; a minimized or empty client keeps a 1-pixel surface.
    const int width = std::max(1, ClientWidth(aWindow));
    const int height = std::max(1, ClientHeight(aWindow));
    // The new size is noted before SDL is told. SDL reports the change as an event, and
    // TranslateWindowEvent compares it with these fields to tell our own resize from the user's.
    if (width != aWindow.sdlWidth || height != aWindow.sdlHeight)
    {
        aWindow.sdlWidth = width;
        aWindow.sdlHeight = height;
        SDL_SetWindowSize(aWindow.sdlWindow, width, height);
    }
    SDL_SetWindowPosition(aWindow.sdlWindow, aWindow.outer.left + aWindow.insets.left,
                          aWindow.outer.top + aWindow.insets.top);
}

POINT ClientOrigin(const WindowRecord& aWindow)
{
    return {aWindow.outer.left + aWindow.insets.left, aWindow.outer.top + aWindow.insets.top};
}

// Coordinates are cut to 16 bits, and negative ones survive as two's complement: x = -8 is packed
// as 0xFFF8 and reads back as -8 through a signed short.
void SendMove(WindowRecord& aWindow)
{
    const POINT origin = ClientOrigin(aWindow);
    CallProcedure(
        aWindow, WM_MOVE, 0,
        MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(origin.x)), static_cast<WORD>(static_cast<SHORT>(origin.y))),
        true);
}

// WS_MINIMIZE is tested first because ApplyMinimize leaves WS_MAXIMIZE set, so a window minimized
// from the maximized state carries both bits.
WPARAM SizeType(const WindowRecord& aWindow)
{
    if (aWindow.style & WS_MINIMIZE)
    {
        return SIZE_MINIMIZED;
    }
    return (aWindow.style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

// The message sequence of a position or size change: WM_WINDOWPOSCHANGING (whose record the procedure may
// change), WM_NCCALCSIZE when the frame is recomputed, WM_WINDOWPOSCHANGED, then WM_MOVE and WM_SIZE for what
// changed. False when a procedure destroyed the window on the way.
bool Reposition(WindowRecord& aWindow, WINDOWPOS aPos, bool aRecomputeFrame, bool aAlwaysSendMoveAndSize)
{
    // aPos is this call's own copy, and the procedure's edits to it decide the new rectangle. The
    // SWP_NOMOVE and SWP_NOSIZE flags are not looked at here, so callers must fill in the current
    // position or size themselves.
    CallProcedure(aWindow, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&aPos), true);
    if (aWindow.destroyed)
    {
        return false;
    }
    // Clamped after the message, since the procedure may have written a negative size.
    aPos.cx = std::max(0, aPos.cx);
    aPos.cy = std::max(0, aPos.cy);
    // The old client geometry has to be taken before insets and outer change; the comparisons
    // below decide from it whether WM_MOVE and WM_SIZE are sent.
    const POINT oldOrigin = ClientOrigin(aWindow);
    const int oldWidth = ClientWidth(aWindow);
    const int oldHeight = ClientHeight(aWindow);
    const RECT newOuter{aPos.x, aPos.y, aPos.x + aPos.cx, aPos.y + aPos.cy};
    const bool resized = newOuter.right - newOuter.left != aWindow.outer.right - aWindow.outer.left ||
                         newOuter.bottom - newOuter.top != aWindow.outer.bottom - aWindow.outer.top;
    // A pure move keeps the old insets even when the style has changed since. Only a new outer
    // size or an explicit frame request picks up the new style.
    if (resized || aRecomputeFrame)
    {
        aWindow.insets = InsetsForStyle(aWindow.style);
        RECT proposed = newOuter;
        CallProcedure(aWindow, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposed), true);
        if (aWindow.destroyed)
        {
            return false;
        }
    }
    // Stored before WM_WINDOWPOSCHANGED, so a procedure that calls GetWindowRect or GetClientRect
    // while handling it sees the new geometry.
    aWindow.outer = newOuter;
    CallProcedure(aWindow, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&aPos), true);
    if (aWindow.destroyed)
    {
        return false;
    }
    // Origin and client size are read from the record again, not from aPos: a frame change alone
    // can shift the client while the outer rectangle stays put. With a top inset going from 31 to
    // 0, the client moves up by 31 and grows by as much.
    const POINT origin = ClientOrigin(aWindow);
    if (aAlwaysSendMoveAndSize || origin.x != oldOrigin.x || origin.y != oldOrigin.y)
    {
        SendMove(aWindow);
        if (aWindow.destroyed)
        {
            return false;
        }
    }
    if (aAlwaysSendMoveAndSize || ClientWidth(aWindow) != oldWidth || ClientHeight(aWindow) != oldHeight)
    {
        SendSize(aWindow, SizeType(aWindow));
        if (aWindow.destroyed)
        {
            return false;
        }
    }
    // SDL is updated last and from the record, so a SetWindowPos made inside the WM_MOVE or
    // WM_SIZE handler is not overwritten with this call's older numbers.
    MirrorGeometry(aWindow);
    return true;
}

// Turns edges into position and size: {100, 50, 740, 530} becomes x 100, y 50, cx 640, cy 480.
WINDOWPOS PosFor(const WindowRecord& aWindow, const RECT& aOuter, UINT aFlags)
{
    return {aWindow.hwnd, nullptr, aOuter.left, aOuter.top, aOuter.right - aOuter.left, aOuter.bottom - aOuter.top,
            aFlags};
}

// Shows the window (WS_VISIBLE and the SDL window); WM_SHOWWINDOW when it was hidden.
void ShowPart(WindowRecord& aWindow)
{
    // Read before the bit is set, as it decides whether WM_SHOWWINDOW is due. The SDL window is
    // shown in either case, because a style write through SetWindowLongPtrW can set WS_VISIBLE
    // without touching SDL.
    const bool wasVisible = (aWindow.style & WS_VISIBLE) != 0;
    aWindow.style |= WS_VISIBLE;
    if (aWindow.sdlWindow != nullptr)
    {
        SDL_ShowWindow(aWindow.sdlWindow);
    }
    if (!wasVisible)
    {
        CallProcedure(aWindow, WM_SHOWWINDOW, TRUE, 0, true);
    }
}
} // namespace

// Depends on the style alone, so AdjustWindowRect and the windows themselves use the same frame,
// and a client size converted to an outer size comes back unchanged.
RECT InsetsForStyle(DWORD aStyle)
{
    if (!HasFrame(aStyle))
    {
        return {0, 0, 0, 0};
    }
    return GetState().frameInsets;
}

// Zero while minimized, although outer keeps its old size. A window narrower than its borders also
// gives zero: 10 wide with borders of 8 and 8 would be -6.
int ClientWidth(const WindowRecord& aWindow)
{
    if (aWindow.style & WS_MINIMIZE)
    {
        return 0;
    }
    return std::max<int>(0, aWindow.outer.right - aWindow.outer.left - aWindow.insets.left - aWindow.insets.right);
}

int ClientHeight(const WindowRecord& aWindow)
{
    if (aWindow.style & WS_MINIMIZE)
    {
        return 0;
    }
    // The top inset includes the caption: an outer height of 480 with insets of 31 and 8 leaves
    // 441.
    return std::max<int>(0, aWindow.outer.bottom - aWindow.outer.top - aWindow.insets.top - aWindow.insets.bottom);
}

// Width goes in the low word and height in the high one: 1280 x 720 is packed as 0x02D00500. The
// size comes from the record, so callers set or clear WS_MINIMIZE first; with the bit set the
// message carries 0 x 0.
void SendSize(WindowRecord& aWindow, WPARAM aType)
{
    CallProcedure(aWindow, WM_SIZE, aType,
                  MAKELPARAM(static_cast<WORD>(ClientWidth(aWindow)), static_cast<WORD>(ClientHeight(aWindow))), true);
}

// The top left corner stays and the right and bottom edges move. With insets of left 8, top 31,
// right 8 and bottom 8, a client of 800 x 600 gives an outer size of 816 x 639.
// TranslateWindowEvent has already stored the new SDL size, so MirrorGeometry does not send the
// same size back to SDL.
void ApplyUserResize(WindowRecord& aWindow, int aClientWidth, int aClientHeight)
{
    aWindow.style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
    const RECT insets = InsetsForStyle(aWindow.style);
    RECT outer = aWindow.outer;
    outer.right = outer.left + insets.left + insets.right + std::max(0, aClientWidth);
    outer.bottom = outer.top + insets.top + insets.bottom + std::max(0, aClientHeight);
    Reposition(aWindow, PosFor(aWindow, outer, SWP_NOMOVE | SWP_NOZORDER), true, false);
}

void ApplyMaximize(WindowRecord& aWindow)
{
    // A window that is both maximized and minimized passes this test, and comes back on screen
    // maximized.
    if ((aWindow.style & WS_MAXIMIZE) && !(aWindow.style & WS_MINIMIZE))
    {
        return;
    }
    if (!(aWindow.style & WS_MINIMIZE))
    {
        aWindow.restoreOuter = aWindow.outer;
    }
    // The bits change before Reposition because SizeType and the client size are read from them:
    // with WS_MINIMIZE still set the client would be 0 x 0.
    aWindow.style = (aWindow.style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    RECT outer{};
    if (HasFrame(aWindow.style))
    {
        // As on Windows, a framed window fills the work area and keeps its caption: its borders hang past the
        // work area's edges (the top one as thick as the bottom one), so the client, and with it the engine's
        // render size, is the work area less the caption.
        const RECT area = WorkArea();
        const RECT insets = InsetsForStyle(aWindow.style);
        // With a work area of 1920 x 1040 at 0, 0 and insets of left 8, top 31, right 8 and bottom
        // 8, outer is {-8, -8, 1928, 1048}. The client is then 1920 x 1017 and starts at y = 23,
        // right below the visible part of the caption.
        outer = {area.left - insets.left, area.top - insets.bottom, area.right + insets.right,
                 area.bottom + insets.bottom};
    }
    else
    {
        // A frameless window covers the whole screen, the taskbar too.
        int width = 0;
        int height = 0;
        ScreenSize(width, height);
        outer = {0, 0, width, height};
    }
    Reposition(aWindow, PosFor(aWindow, outer, SWP_NOZORDER | SWP_FRAMECHANGED), true, true);
}

// Only the style bit changes. The outer rectangle stays as it was, so ApplyRestore needs no saved
// copy to leave the minimized state, and WS_MAXIMIZE stays set to tell it which state to go back
// to.
void ApplyMinimize(WindowRecord& aWindow)
{
    if (aWindow.style & WS_MINIMIZE)
    {
        return;
    }
    aWindow.style |= WS_MINIMIZE;
    SendSize(aWindow, SIZE_MINIMIZED);
}

// Undoes one state per call. A window minimized from the maximized state first becomes maximized
// again, and only a second call takes it back to restoreOuter.
void ApplyRestore(WindowRecord& aWindow)
{
    if (aWindow.style & WS_MINIMIZE)
    {
        aWindow.style &= ~WS_MINIMIZE;
        // The bit is cleared first, so this message carries the real client size and reports
        // SIZE_MAXIMIZED if that bit is still set.
        SendSize(aWindow, SizeType(aWindow));
        return;
    }
    if (aWindow.style & WS_MAXIMIZE)
    {
        aWindow.style &= ~WS_MAXIMIZE;
        Reposition(aWindow, PosFor(aWindow, aWindow.restoreOuter, SWP_NOZORDER | SWP_FRAMECHANGED), true, true);
    }
}
} // namespace Win32Internal

HMODULE GetModuleHandleW(LPCWSTR aModuleName)
{
    // One module: the program. Any other name is not loaded.
    return aModuleName == nullptr ? reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x140000000ull)) : nullptr;
}

ATOM RegisterClassExW(const WNDCLASSEXW* aClass)
{
    State& state = GetState();
    // Counted before the checks, so refused registrations are in the count too.
    ++state.counts.registerClass;
    if (aClass == nullptr || aClass->cbSize != sizeof(WNDCLASSEXW) || aClass->lpszClassName == nullptr ||
        aClass->lpfnWndProc == nullptr || TakeFailure(Win32Test::Failure::RegisterClass))
    {
        return 0;
    }
    const std::wstring name = aClass->lpszClassName;
    if (state.classes.count(name) != 0)
    {
        return 0; // already registered: Windows keeps the first record
    }
    WNDCLASSEXW record = *aClass;
    record.lpszClassName = nullptr; // the caller's text is not kept; the map key is the name
    record.lpszMenuName = nullptr;
    state.classes.emplace(name, record);
    // The size is read after the insertion, so the first class gets 0xC001; the result is not 0,
    // which means failure.
    return static_cast<ATOM>(0xC000 + state.classes.size());
}

HCURSOR LoadCursorW(HINSTANCE aInstance, LPCWSTR aCursorName)
{
    // System cursors only; the handle is the cursor id.
    if (aInstance != nullptr)
    {
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(const_cast<wchar_t*>(aCursorName));
}

HICON LoadIconW(HINSTANCE aInstance, LPCWSTR aIconName)
{
    return nullptr; // no resources are linked into the program here
}

// Builds the record and its hidden SDL window, then sends WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE
// in that order, and shows the window if WS_VISIBLE was asked for. The procedure can refuse or
// destroy the window at several of these points, and the caller then gets null.
HWND CreateWindowExW(DWORD aExStyle, LPCWSTR aClassName, LPCWSTR aWindowName, DWORD aStyle, int aX, int aY, int aWidth,
                     int aHeight, HWND aParent, HMENU aMenu, HINSTANCE aInstance, LPVOID aParam)
{
    State& state = GetState();
    ++state.counts.createWindow;
    // A class name below 0x10000 is an atom in Win32, not a pointer to text. It has to be refused
    // before the map lookup, which would read it as a string.
    if (TakeFailure(Win32Test::Failure::CreateWindow) || aClassName == nullptr ||
        reinterpret_cast<uintptr_t>(aClassName) < 0x10000)
    {
        return nullptr;
    }
    auto cls = state.classes.find(aClassName);
    if (cls == state.classes.end())
    {
        return nullptr;
    }
    // Each default is resolved by itself: CW_USEDEFAULT gives position 0 or size 640 x 480, and a
    // negative size becomes 0.
    const int x = aX == CW_USEDEFAULT ? 0 : aX;
    const int y = aY == CW_USEDEFAULT ? 0 : aY;
    const int width = aWidth == CW_USEDEFAULT ? 640 : std::max(0, aWidth);
    const int height = aHeight == CW_USEDEFAULT ? 480 : std::max(0, aHeight);

    auto record = std::make_unique<WindowRecord>();
    WindowRecord& window = *record;
    // Counter 1 gives handle 0x10, counter 2 gives 0x20. The low four bits stay zero, which keeps
    // window handles apart from raw-input handles.
    const uintptr_t id = state.nextWindowId++ << 4;
    window.hwnd = reinterpret_cast<HWND>(id);
    window.className = aClassName;
    window.procedure = cls->second.lpfnWndProc;
    // The state bits are held back so that ShowWindow can apply them at the end. If WS_VISIBLE
    // were set now, ShowPart would send no WM_SHOWWINDOW; if WS_MAXIMIZE were set, ShowWindow
    // would skip ApplyMaximize.
    window.style = aStyle & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    window.exStyle = aExStyle;
    window.outer = {x, y, x + width, y + height};
    window.insets = InsetsForStyle(window.style);

    // Without a video driver the window still exists and gets its messages; it just has no SDL
    // window behind it.
    if (EnsureVideo())
    {
        const std::string title = ToUtf8(aWindowName != nullptr ? aWindowName : L"");
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (!HasFrame(window.style))
        {
            flags |= SDL_WINDOW_BORDERLESS;
        }
        if (window.style & WS_THICKFRAME)
        {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        window.sdlWidth = std::max(1, ClientWidth(window));
        window.sdlHeight = std::max(1, ClientHeight(window));
        const POINT origin = ClientOrigin(window);
        if (state.createGlWindows)
        {
            // One load of our own keeps the GL driver mapped for the whole process: SDL would unload it with
            // the last GL window, and the allocations a driver keeps for the process, reachable from its own data
            // while it is mapped, would then be reported as leaks, with frames that name no function.
            static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
            (void)glLoaded;
            // SDL reads the GL attributes when it creates the window, so they have to be set
            // before the call below.
            Win32Sdl::SetGlWindowAttributes();
            window.sdlWindow = SDL_CreateWindow(title.c_str(), origin.x, origin.y, window.sdlWidth, window.sdlHeight,
                                                flags | SDL_WINDOW_OPENGL);
            if (window.sdlWindow == nullptr)
            {
                printf("SDL could not create an OpenGL window (%s); creating one without OpenGL\n", SDL_GetError());
            }
        }
        // Reached both when OpenGL windows are switched off and when the attempt above failed.
        if (window.sdlWindow == nullptr)
        {
            window.sdlWindow =
                SDL_CreateWindow(title.c_str(), origin.x, origin.y, window.sdlWidth, window.sdlHeight, flags);
        }
        if (window.sdlWindow == nullptr)
        {
            printf("SDL could not create a window: %s\n", SDL_GetError());
        }
        else
        {
            // SDL events name their window by this id, and the translation functions use it to
            // find the record.
            window.sdlWindowId = SDL_GetWindowID(window.sdlWindow);
        }
    }
    // The record goes into the map before the first message, so a procedure that calls back with
    // the new handle can find it. Moving the unique_ptr does not move the record, so the reference
    // window stays valid.
    state.windows.emplace(id, std::move(record));

    // The structure lists height before width and y before x. It carries the caller's full style,
    // with the state bits that were held back from the record.
    CREATESTRUCTW create{aParam,      aInstance,  aMenu,   aParent, height, width, y, x, static_cast<LONG>(aStyle),
                         aWindowName, aClassName, aExStyle};
    if (CallProcedure(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create), true) == FALSE)
    {
        // Creation refused before the window existed for the caller: no WM_DESTROY, as on Windows.
        window.destroyed = true;
        if (window.sdlWindow != nullptr)
        {
            SDL_HideWindow(window.sdlWindow);
        }
        return nullptr;
    }
    RECT proposed = window.outer;
    CallProcedure(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposed), true);
    // Unlike a refused WM_NCCREATE, a WM_CREATE answered with -1 goes through DestroyWindow, so
    // the procedure gets WM_DESTROY and WM_NCDESTROY. If the window is already destroyed,
    // WM_CREATE is not sent.
    if (window.destroyed || CallProcedure(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create), true) == -1)
    {
        DestroyWindow(window.hwnd);
        return nullptr;
    }
    // The procedure may destroy the window inside WM_CREATE and still return 0.
    if (window.destroyed)
    {
        return nullptr;
    }
    if (aStyle & WS_VISIBLE)
    {
        ShowWindow(window.hwnd, (aStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
    }
    return window.destroyed ? nullptr : window.hwnd;
}

// The record is marked and not erased. Calls further up the stack, such as Reposition or
// CreateWindowExW, still hold a reference to it and test destroyed after each message.
BOOL DestroyWindow(HWND aWindow)
{
    WindowRecord* window = FindLiveWindow(aWindow);
    // The destroying flag stops a second DestroyWindow made from the WM_DESTROY or WM_NCDESTROY
    // handler, which gets FALSE instead of sending the messages again.
    if (window == nullptr || window->destroying)
    {
        return FALSE;
    }
    State& state = GetState();
    ++state.counts.destroyWindow;
    window->destroying = true;
    window->style &= ~WS_VISIBLE;
    // The SDL window is only hidden: the OpenGL device may still present to it during its own teardown.
    if (window->sdlWindow != nullptr)
    {
        SDL_HideWindow(window->sdlWindow);
    }
    CallProcedure(*window, WM_DESTROY, 0, 0, true);
    CallProcedure(*window, WM_NCDESTROY, 0, 0, true);
    // Set only after both messages, so the handlers can still use the handle, for instance to
    // fetch their GWLP_USERDATA.
    window->destroyed = true;
    // Cleared after the messages, so anything the handlers posted to this window goes too.
    // DispatchMessageW will not see these messages, so the raw record behind a WM_INPUT has to be
    // freed here.
    for (auto it = state.queue.begin(); it != state.queue.end();)
    {
        if (it->hwnd == aWindow)
        {
            if (it->message == WM_INPUT)
            {
                FreeRawRecord(reinterpret_cast<HRAWINPUT>(it->lParam));
            }
            it = state.queue.erase(it);
        }
        else
        {
            ++it;
        }
    }
    return TRUE;
}

BOOL IsWindow(HWND aWindow)
{
    return FindLiveWindow(aWindow) != nullptr ? TRUE : FALSE;
}

// The result tells whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND aWindow, int aCommand)
{
    WindowRecord* window = FindLiveWindow(aWindow);
    if (window == nullptr)
    {
        return FALSE;
    }
    ++GetState().counts.showWindow;
    const BOOL wasVisible = (window->style & WS_VISIBLE) ? TRUE : FALSE;
    // Read before shownOnce is set below. Hiding returns earlier and does not use up the first
    // show.
    const bool firstShow = !window->shownOnce;
    if (aCommand == SW_HIDE)
    {
        if (wasVisible)
        {
            window->style &= ~WS_VISIBLE;
            if (window->sdlWindow != nullptr)
            {
                SDL_HideWindow(window->sdlWindow);
            }
            CallProcedure(*window, WM_SHOWWINDOW, FALSE, 0, true);
        }
        return wasVisible;
    }
    window->shownOnce = true;
    ShowPart(*window);
    if (window->destroyed)
    {
        return wasVisible;
    }
    // A command that changes the state returns at once, as its Apply function has sent the size
    // itself. One that finds the state already right breaks out, so a first show still reaches the
    // Reposition below.
    switch (aCommand)
    {
    case SW_SHOWMAXIMIZED:
        if (!(window->style & WS_MAXIMIZE) || (window->style & WS_MINIMIZE))
        {
            ApplyMaximize(*window);
            return wasVisible;
        }
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        ApplyMinimize(*window);
        return wasVisible;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        if (window->style & (WS_MAXIMIZE | WS_MINIMIZE))
        {
            ApplyRestore(*window);
            return wasVisible;
        }
        break;
    default:
        break;
    }
    if (firstShow)
    {
        // Windows sizes and places a window at its first show even when nothing changes.
        Reposition(*window, PosFor(*window, window->outer, SWP_NOZORDER | SWP_SHOWWINDOW), false, true);
    }
    return wasVisible;
}

BOOL SetWindowPos(HWND aWindow, HWND aInsertAfter, int aX, int aY, int aWidth, int aHeight, UINT aFlags)
{
    WindowRecord* window = FindLiveWindow(aWindow);
    if (window == nullptr)
    {
        return FALSE;
    }
    ++GetState().counts.setWindowPos;
    WINDOWPOS pos{aWindow, aInsertAfter, aX, aY, aWidth, aHeight, aFlags};
    // Reposition works on numbers alone, so the two flags are turned into the current position and
    // size here.
    if (aFlags & SWP_NOMOVE)
    {
        pos.x = window->outer.left;
        pos.y = window->outer.top;
    }
    if (aFlags & SWP_NOSIZE)
    {
        pos.cx = window->outer.right - window->outer.left;
        pos.cy = window->outer.bottom - window->outer.top;
    }
    // FALSE means the procedure destroyed the window during the messages; it must not be shown
    // after that.
    if (!Reposition(*window, pos, (aFlags & SWP_FRAMECHANGED) != 0, false))
    {
        return FALSE;
    }
    // This does not set shownOnce, so a later ShowWindow still counts as the first show.
    if (aFlags & SWP_SHOWWINDOW)
    {
        ShowPart(*window);
    }
    else if ((aFlags & SWP_HIDEWINDOW) && window->sdlWindow != nullptr)
    {
        window->style &= ~WS_VISIBLE;
        SDL_HideWindow(window->sdlWindow);
    }
    return TRUE;
}

BOOL GetClientRect(HWND aWindow, RECT* aRect)
{
    WindowRecord* window = FindLiveWindow(aWindow);
    if (window == nullptr || aRect == nullptr)
    {
        return FALSE;
    }
    *aRect = {0, 0, ClientWidth(*window), ClientHeight(*window)};
    return TRUE;
}

// The outer rectangle with its frame, in screen coordinates. While minimized it is still the one
// from before, whereas GetClientRect then reports 0 x 0.
BOOL GetWindowRect(HWND aWindow, RECT* aRect)
{
    WindowRecord* window = FindLiveWindow(aWindow);
    if (window == nullptr || aRect == nullptr)
    {
        return FALSE;
    }
    *aRect = window->outer;
    return TRUE;
}

// The inverse of the client size calculation: {0, 0, 1280, 720} with insets of left 8, top 31,
// right 8 and bottom 8 becomes {-8, -31, 1288, 728}, an outer size of 1296 x 759.
BOOL AdjustWindowRect(RECT* aRect, DWORD aStyle, BOOL aMenu)
{
    if (aRect == nullptr)
    {
        return FALSE;
    }
    const RECT insets = InsetsForStyle(aStyle);
    aRect->left -= insets.left;
    aRect->top -= insets.top;
    aRect->right += insets.right;
    aRect->bottom += insets.bottom;
    return TRUE;
}

LONG_PTR GetWindowLongPtrW(HWND aWindow, int aIndex)
{
    WindowRecord* window = FindLiveWindow(aWindow);
    if (window == nullptr)
    {
        return 0;
    }
    switch (aIndex)
    {
    case GWL_STYLE:
        // The cast through LONG extends the sign: a style with the top bit set, 0x80000000, comes
        // back as a negative number, and a cast to DWORD gives the original bits.
        return static_cast<LONG_PTR>(static_cast<LONG>(window->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(window->exStyle));
    case GWLP_USERDATA:
        return window->userData;
    default:
        return 0;
    }
}

// Returns the previous value. A result of 0 is ambiguous: the old value may have been 0, the index
// unknown or the window dead.
LONG_PTR SetWindowLongPtrW(HWND aWindow, int aIndex, LONG_PTR aNewValue)
{
    WindowRecord* window = FindLiveWindow(aWindow);
    if (window == nullptr)
    {
        return 0;
    }
    LONG_PTR previous = 0;
    switch (aIndex)
    {
    case GWL_STYLE:
        // As on Windows, a style write changes no geometry: the frame stays as it was until a resizing or
        // SWP_FRAMECHANGED SetWindowPos, and clearing WS_VISIBLE leaves the window on screen.
        previous = static_cast<LONG_PTR>(static_cast<LONG>(window->style));
        window->style = static_cast<DWORD>(aNewValue);
        break;
    case GWL_EXSTYLE:
        previous = static_cast<LONG_PTR>(static_cast<LONG>(window->exStyle));
        window->exStyle = static_cast<DWORD>(aNewValue);
        break;
    case GWLP_USERDATA:
        previous = window->userData;
        window->userData = aNewValue;
        break;
    default:
        break;
    }
    return previous;
}

HWND GetWindow(HWND aWindow, UINT aCommand)
{
    return nullptr;
}

int GetSystemMetrics(int aIndex)
{
    int width = 0;
    int height = 0;
    switch (aIndex)
    {
    case SM_CXSCREEN:
        ScreenSize(width, height);
        return width;
    case SM_CYSCREEN:
        ScreenSize(width, height);
        return height;
    default:
        return 0;
    }
}

// A counter, not a switch: from 0, two hides lead to -2, and two shows are needed before the
// cursor is visible again. It also counts before video has started, when there is no SDL cursor to
// change.
int ShowCursor(BOOL aShow)
{
    State& state = GetState();
    state.cursorCounter += aShow ? 1 : -1;
    if (IsVideoStarted())
    {
        SDL_ShowCursor(state.cursorCounter >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return state.cursorCounter;
}

BOOL FreeConsole()
{
    return TRUE;
}
