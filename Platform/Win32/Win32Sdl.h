// Platform-internal: what other stand-ins (the OpenGL device behind Direct3D) need of the SDL window behind an
// HWND. Windows are created with SDL_WINDOW_OPENGL after the GL attributes are set (4.5 core profile,
// sRGB-capable framebuffer), so a context can be made current on them.
#pragma once

#include "Win32/WinTypes.h"

struct SDL_Window;

namespace Win32Sdl
{
// The SDL window behind a live HWND; null for a null or destroyed HWND. A destroyed window's SDL window stays
// alive (hidden) until Win32Test::Reset, so a pointer taken earlier stays usable for teardown.
SDL_Window* GetSdlWindow(HWND aWindow);
// The window's client size from the Win32 bookkeeping (what GetClientRect reports); false for a dead HWND.
bool GetClientSize(HWND aWindow, int& aWidth, int& aHeight);
// Starts SDL video (offscreen in tests) on first use; false when no video driver works.
bool EnsureVideo();
// Sets the GL attributes the windows are created with; done before each window creation, offered for callers
// that make their own GL surfaces.
void SetGlWindowAttributes();
} // namespace Win32Sdl
