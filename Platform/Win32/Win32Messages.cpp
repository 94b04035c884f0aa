// The message queue and dispatch, the default window procedure, and the translation of SDL events into Win32
// messages (keys as virtual-key codes, mouse positions in client pixels, raw mouse motion as WM_INPUT).
#include "Win32/Win32WindowState.h"

#include "Win32/Win32VirtualKeys.h"

#include <SDL.h>

using namespace Win32Internal;

namespace
{
DWORD MessageTime()
{
    return IsVideoStarted() ? SDL_GetTicks() : 0;
}

void Post(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam)
{
    GetState().queue.push_back({aWindow, aMessage, aWParam, aLParam, MessageTime(), {}});
}

bool InRange(UINT aMessage, UINT aMin, UINT aMax)
{
    return (aMin == 0 && aMax == 0) || (aMessage >= aMin && aMessage <= aMax);
}

UINT VirtualKeyFor(const SDL_Keysym& aKey)
{
    const SDL_Keycode code = aKey.sym;
    if (code >= SDLK_a && code <= SDLK_z)
    {
        return 'A' + static_cast<UINT>(code - SDLK_a);
    }
    if (code >= SDLK_0 && code <= SDLK_9)
    {
        return '0' + static_cast<UINT>(code - SDLK_0);
    }
    if (code >= SDLK_F1 && code <= SDLK_F12)
    {
        return VK_F1 + static_cast<UINT>(code - SDLK_F1);
    }
    if (code >= SDLK_F13 && code <= SDLK_F24)
    {
        return VK_F13 + static_cast<UINT>(code - SDLK_F13);
    }
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
    {
        return VK_NUMPAD0 + 1 + static_cast<UINT>(code - SDLK_KP_1);
    }
    switch (code)
    {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_PRINTSCREEN:
        return VK_SNAPSHOT;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_LGUI:
        return VK_LWIN;
    case SDLK_RGUI:
        return VK_RWIN;
    case SDLK_APPLICATION:
        return VK_APPS;
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDLK_SCROLLLOCK:
        return VK_SCROLL;
    case SDLK_SEMICOLON:
        return VK_OEM_1;
    case SDLK_EQUALS:
        return VK_OEM_PLUS;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_BACKQUOTE:
        return VK_OEM_3;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_BACKSLASH:
        return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_QUOTE:
        return VK_OEM_7;
    default:
        return 0; // no Windows key: nothing is sent
    }
}

WPARAM MouseKeyState()
{
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    const SDL_Keymod mods = SDL_GetModState();
    WPARAM state = 0;
    state |= (buttons & SDL_BUTTON_LMASK) ? MK_LBUTTON : 0;
    state |= (buttons & SDL_BUTTON_RMASK) ? MK_RBUTTON : 0;
    state |= (buttons & SDL_BUTTON_MMASK) ? MK_MBUTTON : 0;
    state |= (buttons & SDL_BUTTON_X1MASK) ? MK_XBUTTON1 : 0;
    state |= (buttons & SDL_BUTTON_X2MASK) ? MK_XBUTTON2 : 0;
    state |= (mods & KMOD_SHIFT) ? MK_SHIFT : 0;
    state |= (mods & KMOD_CTRL) ? MK_CONTROL : 0;
    return state;
}

LPARAM PointParam(int aX, int aY)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(aX)), static_cast<WORD>(static_cast<SHORT>(aY)));
}

void TranslateKey(const SDL_KeyboardEvent& aEvent)
{
    WindowRecord* window = FindWindowBySdlId(aEvent.windowID);
    const UINT key = VirtualKeyFor(aEvent.keysym);
    if (window == nullptr || key == 0)
    {
        return;
    }
    // SDL sends a key-up for every held key when the window loses the keyboard focus, and it becomes a message
    // here. On Windows the key-up goes to the window that has the focus by then, so a key held across Alt+Tab
    // stays down for the game until pressed again; here it is released.
    const bool down = aEvent.type == SDL_KEYDOWN;
    const bool alt = (aEvent.keysym.mod & KMOD_ALT) != 0;
    // Windows sends the SYS forms while Alt is held, and for Alt and F10 themselves.
    const bool system = alt || key == VK_MENU || key == VK_F10;
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    uint32_t bits = 1u | ((static_cast<uint32_t>(aEvent.keysym.scancode) & 0xFF) << 16);
    bits |= alt ? (1u << 29) : 0u;
    bits |= (!down || aEvent.repeat) ? (1u << 30) : 0u;
    bits |= down ? 0u : (1u << 31);
    Post(window->hwnd, message, key, static_cast<LPARAM>(bits));
}

void TranslateMotion(const SDL_MouseMotionEvent& aEvent)
{
    WindowRecord* window = FindWindowBySdlId(aEvent.windowID);
    if (window == nullptr)
    {
        return;
    }
    HWND target = nullptr;
    if (IsRawMouseRegistered(&target))
    {
        // SDL reports the relative motion with every motion event, also without relative mouse mode (which the
        // offscreen driver does not offer). These deltas are the pointer's motion, after the desktop's
        // acceleration, stopped at the screen edges and only while SDL gives the window motion events; on Windows
        // they are the device's own counts, also in the background (RIDEV_INPUTSINK). Mouse-driven speeds, such
        // as a slider dragged by the mouse, therefore differ from Windows.
        RAWINPUT record{};
        record.header.dwType = RIM_TYPEMOUSE;
        record.header.dwSize = sizeof(RAWINPUT);
        record.header.wParam = RIM_INPUT;
        record.data.mouse.usFlags = MOUSE_MOVE_RELATIVE;
        record.data.mouse.lLastX = aEvent.xrel;
        record.data.mouse.lLastY = aEvent.yrel;
        WindowRecord* rawTarget = FindLiveWindow(target);
        Post(rawTarget != nullptr ? rawTarget->hwnd : window->hwnd, WM_INPUT, RIM_INPUT,
             reinterpret_cast<LPARAM>(StoreRawRecord(record)));
    }
    Post(window->hwnd, WM_MOUSEMOVE, MouseKeyState(), PointParam(aEvent.x, aEvent.y));
}

void TranslateButton(const SDL_MouseButtonEvent& aEvent)
{
    WindowRecord* window = FindWindowBySdlId(aEvent.windowID);
    if (window == nullptr)
    {
        return;
    }
    // X11 grabs the pointer while a button is held, so the button-up reaches this window even when it comes
    // outside the window or after the focus has gone. On Windows a window without capture gets no button-up from
    // outside it, and the button stays down for the game; here it is released.
    const bool down = aEvent.type == SDL_MOUSEBUTTONDOWN;
    const LPARAM point = PointParam(aEvent.x, aEvent.y);
    const WPARAM keys = MouseKeyState();
    // No CS_DBLCLKS in our classes: a quick second click is a plain button-down, so clicks counts are ignored.
    switch (aEvent.button)
    {
    case SDL_BUTTON_LEFT:
        Post(window->hwnd, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, keys, point);
        break;
    case SDL_BUTTON_RIGHT:
        Post(window->hwnd, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, keys, point);
        break;
    case SDL_BUTTON_MIDDLE:
        Post(window->hwnd, down ? WM_MBUTTONDOWN : WM_MBUTTONUP, keys, point);
        break;
    case SDL_BUTTON_X1:
    case SDL_BUTTON_X2:
        Post(window->hwnd, down ? WM_XBUTTONDOWN : WM_XBUTTONUP,
             MAKEWPARAM(static_cast<WORD>(keys), aEvent.button == SDL_BUTTON_X1 ? XBUTTON1 : XBUTTON2), point);
        break;
    default:
        break;
    }
}

void TranslateWheel(const SDL_MouseWheelEvent& aEvent)
{
    WindowRecord* window = FindWindowBySdlId(aEvent.windowID);
    if (window == nullptr || aEvent.y == 0)
    {
        return;
    }
    const int steps = aEvent.direction == SDL_MOUSEWHEEL_FLIPPED ? -aEvent.y : aEvent.y;
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    // WM_MOUSEWHEEL carries the pointer in screen coordinates.
    x += window->outer.left + window->insets.left;
    y += window->outer.top + window->insets.top;
    Post(window->hwnd, WM_MOUSEWHEEL,
         MAKEWPARAM(static_cast<WORD>(MouseKeyState()), static_cast<WORD>(static_cast<SHORT>(steps * WHEEL_DELTA))),
         PointParam(x, y));
}

void TranslateWindowEvent(const SDL_WindowEvent& aEvent)
{
    WindowRecord* window = FindWindowBySdlId(aEvent.windowID);
    if (window == nullptr)
    {
        return;
    }
    switch (aEvent.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        Post(window->hwnd, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL echoes our own SDL_SetWindowSize calls; only a size the bookkeeping does not know is a user resize.
        if ((aEvent.data1 == ClientWidth(*window) && aEvent.data2 == ClientHeight(*window)) ||
            (aEvent.data1 == window->sdlWidth && aEvent.data2 == window->sdlHeight))
        {
            break;
        }
        window->sdlWidth = aEvent.data1;
        window->sdlHeight = aEvent.data2;
        ApplyUserResize(*window, aEvent.data1, aEvent.data2);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        ApplyMaximize(*window);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        ApplyMinimize(*window);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        ApplyRestore(*window);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        CallProcedure(*window, WM_ACTIVATE, WA_ACTIVE, 0, true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        CallProcedure(*window, WM_ACTIVATE, WA_INACTIVE, 0, true);
        break;
    default:
        break;
    }
}
} // namespace

namespace Win32Internal
{
void PumpSdlEvents()
{
    if (!IsVideoStarted())
    {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        switch (event.type)
        {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event.key);
            break;
        case SDL_MOUSEMOTION:
            TranslateMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TranslateButton(event.button);
            break;
        case SDL_MOUSEWHEEL:
            TranslateWheel(event.wheel);
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window);
            break;
        default:
            break; // SDL_QUIT among them: closing goes through WM_CLOSE
        }
    }
}
} // namespace Win32Internal

LRESULT DefWindowProcW(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam)
{
    switch (aMessage)
    {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(aWindow);
        return 0;
    case WM_SYSKEYDOWN:
        if (aWParam == VK_F4 && (aLParam & (1 << 29)))
        {
            return SendMessageW(aWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        // Alt+Enter ends here and does nothing. On Windows the swap chain watches its window and switches to
        // exclusive full screen, unknown to the engine, unless MakeWindowAssociation(DXGI_MWA_NO_ALT_ENTER) was
        // called, which the engine never does; our swap chain has no exclusive mode, so the window stays as it is.
        return 0;
    case WM_SYSKEYUP:
        // A tap of Alt or F10 enters no window menu loop. On Windows its release becomes WM_SYSCOMMAND SC_KEYMENU:
        // the window menu takes the next keystroke and the frame loop waits inside DefWindowProcW until it ends.
        return 0;
    case WM_SYSCOMMAND:
        if ((aWParam & 0xFFF0) == SC_CLOSE)
        {
            return SendMessageW(aWindow, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_SETICON: {
        WindowRecord* window = FindLiveWindow(aWindow);
        if (window == nullptr || (aWParam != ICON_SMALL && aWParam != ICON_BIG))
        {
            return 0;
        }
        HICON& slot = aWParam == ICON_SMALL ? window->iconSmall : window->iconBig;
        HICON previous = slot;
        slot = reinterpret_cast<HICON>(aLParam);
        MirrorIcon(*window);
        return reinterpret_cast<LRESULT>(previous);
    }
    default:
        return 0;
    }
}

BOOL PeekMessageW(LPMSG aMessage, HWND aWindow, UINT aFilterMin, UINT aFilterMax, UINT aRemove)
{
    if (aMessage == nullptr)
    {
        return FALSE;
    }
    State& state = GetState();
    if (state.queue.empty())
    {
        PumpSdlEvents();
    }
    for (auto it = state.queue.begin(); it != state.queue.end(); ++it)
    {
        if ((aWindow == nullptr || it->hwnd == aWindow) && InRange(it->message, aFilterMin, aFilterMax))
        {
            *aMessage = *it;
            if (aRemove & PM_REMOVE)
            {
                state.queue.erase(it);
            }
            return TRUE;
        }
    }
    if (state.quitPosted && aWindow == nullptr && InRange(WM_QUIT, aFilterMin, aFilterMax))
    {
        // PostQuitMessage is a flag, not a queued message: however often it was called, one WM_QUIT comes.
        *aMessage = {nullptr, WM_QUIT, static_cast<WPARAM>(state.quitCode), 0, MessageTime(), {}};
        if (aRemove & PM_REMOVE)
        {
            state.quitPosted = false;
        }
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* aMessage)
{
    return FALSE; // no WM_CHAR is generated: nothing here reads text input
}

LRESULT DispatchMessageW(const MSG* aMessage)
{
    if (aMessage == nullptr)
    {
        return 0;
    }
    LRESULT result = 0;
    if (WindowRecord* window = FindLiveWindow(aMessage->hwnd))
    {
        result = CallProcedure(*window, aMessage->message, aMessage->wParam, aMessage->lParam, false);
    }
    if (aMessage->message == WM_INPUT)
    {
        FreeRawRecord(reinterpret_cast<HRAWINPUT>(aMessage->lParam));
    }
    return result;
}

void PostQuitMessage(int aExitCode)
{
    GetState().quitPosted = true;
    GetState().quitCode = aExitCode;
}

LRESULT SendMessageW(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam)
{
    WindowRecord* window = FindLiveWindow(aWindow);
    return window != nullptr ? CallProcedure(*window, aMessage, aWParam, aLParam, true) : 0;
}

BOOL PostMessageW(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam)
{
    if (aWindow != nullptr && FindLiveWindow(aWindow) == nullptr)
    {
        return FALSE;
    }
    Post(aWindow, aMessage, aWParam, aLParam);
    return TRUE;
}
