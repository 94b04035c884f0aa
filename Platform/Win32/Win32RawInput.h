// Win32 raw input for the mouse and keyboard: device registration and the records behind a WM_INPUT message.
// The records keep the 64-bit Windows layout, which callers size their buffers by.
#pragma once

#include "Win32/WinTypes.h"

struct RAWINPUTDEVICE
{
    USHORT usUsagePage;
    USHORT usUsage;
    DWORD dwFlags;
    HWND hwndTarget;
};
using PCRAWINPUTDEVICE = const RAWINPUTDEVICE*;

struct RAWINPUTHEADER
{
    DWORD dwType;
    DWORD dwSize;
    HANDLE hDevice;
    WPARAM wParam;
};

struct RAWMOUSE
{
    USHORT usFlags;
    union {
        ULONG ulButtons;
        struct
        {
            USHORT usButtonFlags;
            USHORT usButtonData;
        };
    };
    ULONG ulRawButtons;
    LONG lLastX;
    LONG lLastY;
    ULONG ulExtraInformation;
};

struct RAWKEYBOARD
{
    USHORT MakeCode;
    USHORT Flags;
    USHORT Reserved;
    USHORT VKey;
    UINT Message;
    ULONG ExtraInformation;
};

struct RAWINPUT
{
    RAWINPUTHEADER header;
    union {
        RAWMOUSE mouse;
        RAWKEYBOARD keyboard;
    } data;
};

static_assert(sizeof(RAWINPUTHEADER) == 24, "RAWINPUTHEADER keeps its 64-bit Windows size");
static_assert(sizeof(RAWINPUT) == 48, "RAWINPUT keeps its 64-bit Windows size");
static_assert(offsetof(RAWINPUT, data.mouse.lLastX) == 36, "lLastX keeps its 64-bit Windows offset");

inline constexpr DWORD RIDEV_REMOVE = 0x00000001;
inline constexpr DWORD RIDEV_INPUTSINK = 0x00000100;
inline constexpr UINT RID_INPUT = 0x10000003;
inline constexpr UINT RID_HEADER = 0x10000005;
inline constexpr DWORD RIM_TYPEMOUSE = 0;
inline constexpr DWORD RIM_TYPEKEYBOARD = 1;
inline constexpr WPARAM RIM_INPUT = 0;
inline constexpr WPARAM RIM_INPUTSINK = 1;
inline constexpr USHORT MOUSE_MOVE_RELATIVE = 0;

// Checks aSize == sizeof(RAWINPUTDEVICE) and records the registrations; a mouse registration (page 1, usage 2)
// makes mouse motion arrive as WM_INPUT before WM_MOUSEMOVE.
BOOL RegisterRawInputDevices(PCRAWINPUTDEVICE aDevices, UINT aCount, UINT aSize);
// RID_INPUT: a null aData writes the record size to *aSize and returns 0; otherwise copies the record when it
// fits and returns its size. (UINT)-1 for a wrong header size, an unknown handle or a buffer too small.
UINT GetRawInputData(HRAWINPUT aRawInput, UINT aCommand, LPVOID aData, UINT* aSize, UINT aHeaderSize);
