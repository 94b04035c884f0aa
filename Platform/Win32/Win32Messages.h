// Win32 window messages: the message record, the message codes the engine and the stand-in use, the window
// procedure type and the queue and dispatch calls. Messages come from the stand-in's own queue, which SDL events
// refill (see Win32Messages.cpp).
#pragma once

#include "Win32/WinTypes.h"

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_INPUT = 0x00FF;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_XBUTTONDOWN = 0x020B;
inline constexpr UINT WM_XBUTTONUP = 0x020C;
inline constexpr UINT WM_USER = 0x0400;

// WM_SIZE types.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_ACTIVATE states.
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;

// WM_SYSCOMMAND commands.
inline constexpr WPARAM SC_CLOSE = 0xF060;

// Mouse key-state flags in the WPARAM of the mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
inline constexpr WPARAM MK_XBUTTON1 = 0x0020;
inline constexpr WPARAM MK_XBUTTON2 = 0x0040;
inline constexpr WORD XBUTTON1 = 0x0001;
inline constexpr WORD XBUTTON2 = 0x0002;
inline constexpr short WHEEL_DELTA = 120;

// PeekMessageW options.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

constexpr WORD LOWORD(uintptr_t aValue)
{
    return static_cast<WORD>(aValue & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t aValue)
{
    return static_cast<WORD>((aValue >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(WORD aLow, WORD aHigh)
{
    return static_cast<LPARAM>(static_cast<DWORD>(aLow) | (static_cast<DWORD>(aHigh) << 16));
}
constexpr WPARAM MAKEWPARAM(WORD aLow, WORD aHigh)
{
    return static_cast<WPARAM>(static_cast<DWORD>(aLow) | (static_cast<DWORD>(aHigh) << 16));
}
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM aValue)
{
    return static_cast<short>(HIWORD(aValue));
}
constexpr WORD GET_XBUTTON_WPARAM(WPARAM aValue)
{
    return HIWORD(aValue);
}

LRESULT DefWindowProcW(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam);

// Takes the next message for aWindow (null: any window, and thread messages) within the message range (0, 0:
// all). Returns FALSE when the queue holds none; WM_QUIT comes once the queue is empty after PostQuitMessage.
BOOL PeekMessageW(LPMSG aMessage, HWND aWindow, UINT aFilterMin, UINT aFilterMax, UINT aRemove);
BOOL TranslateMessage(const MSG* aMessage);
LRESULT DispatchMessageW(const MSG* aMessage);
void PostQuitMessage(int aExitCode);
// Calls the window procedure at once; a null or destroyed window gives 0.
LRESULT SendMessageW(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam);
// Appends to the queue; a null window posts a thread message. FALSE for a destroyed window.
BOOL PostMessageW(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam);
