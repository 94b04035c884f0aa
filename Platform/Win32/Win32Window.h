// Win32 window classes and windows over SDL2: creation, styles, geometry, show states, per-window data, the
// screen metrics, and the icon, cursor and console calls. The stand-in keeps the Win32 bookkeeping (styles,
// outer and client rectangles, user data) itself; the SDL window only mirrors it.
#pragma once

#include "Win32/Win32Messages.h"
#include "Win32/WinTypes.h"

struct WNDCLASSEXW
{
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

struct CREATESTRUCTW
{
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

struct WINDOWPOS
{
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// SetWindowPos flags.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// Window data indices.
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;

// GetSystemMetrics indices.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

// GetWindow relations.
inline constexpr UINT GW_OWNER = 4;

// Icons and images.
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;
inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;

// Resource names are small integers passed as pointers.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IDC_ARROW MAKEINTRESOURCEW(32512)

HMODULE GetModuleHandleW(LPCWSTR aModuleName);
// Registering a class name twice fails (0) and keeps the first record.
ATOM RegisterClassExW(const WNDCLASSEXW* aClass);
HCURSOR LoadCursorW(HINSTANCE aInstance, LPCWSTR aCursorName);
// There are no resources here: always null.
HICON LoadIconW(HINSTANCE aInstance, LPCWSTR aIconName);
// Reads a ".ico" file (PNG or 32-bit DIB entries) for IMAGE_ICON with LR_LOADFROMFILE; null when the file is
// missing or not a readable icon, or for any other image type.
HANDLE LoadImageW(HINSTANCE aInstance, LPCWSTR aName, UINT aType, int aWidth, int aHeight, UINT aLoad);
// Frees an icon from LoadImageW; FALSE for any other handle. A window showing it keeps the picture it shows.
BOOL DestroyIcon(HICON aIcon);

HWND CreateWindowExW(DWORD aExStyle, LPCWSTR aClassName, LPCWSTR aWindowName, DWORD aStyle, int aX, int aY, int aWidth,
                     int aHeight, HWND aParent, HMENU aMenu, HINSTANCE aInstance, LPVOID aParam);
BOOL DestroyWindow(HWND aWindow);
BOOL IsWindow(HWND aWindow);
// Returns whether the window was visible before the call.
BOOL ShowWindow(HWND aWindow, int aCommand);
BOOL SetWindowPos(HWND aWindow, HWND aInsertAfter, int aX, int aY, int aWidth, int aHeight, UINT aFlags);
BOOL GetClientRect(HWND aWindow, RECT* aRect);
BOOL GetWindowRect(HWND aWindow, RECT* aRect);
// Grows a client rectangle to the outer rectangle of a window of the given style.
BOOL AdjustWindowRect(RECT* aRect, DWORD aStyle, BOOL aMenu);
// GWL_STYLE reads the 32-bit style sign-extended, as on 64-bit Windows; a write stores the low 32 bits.
LONG_PTR GetWindowLongPtrW(HWND aWindow, int aIndex);
LONG_PTR SetWindowLongPtrW(HWND aWindow, int aIndex, LONG_PTR aNewValue);
// No window here has an owner.
HWND GetWindow(HWND aWindow, UINT aCommand);
int GetSystemMetrics(int aIndex);

// Win32's display counter: the pointer shows while the counter is 0 or more. Returns the new counter.
int ShowCursor(BOOL aShow);
// There is no console to release here.
BOOL FreeConsole();
