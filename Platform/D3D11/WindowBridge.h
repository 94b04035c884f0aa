// Platform-internal: the SDL window and client size behind an HWND: the Win32 stand-in's windows, or the test
// windows of D3D11TestSeams.h.
#pragma once

#include "Win32/WinTypes.h"

struct SDL_Window;

namespace D3D11Impl
{
SDL_Window* GetSdlWindow(HWND aWindow);
// False for a window that does not exist.
bool GetClientSize(HWND aWindow, int& aWidth, int& aHeight);
} // namespace D3D11Impl
