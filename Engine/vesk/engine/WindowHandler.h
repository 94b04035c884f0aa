// The engine's one Win32 window: class registration, creation (or adoption of a caller's window) at the asked
// client size, switching between windowed and borderless full screen, and the window procedure, which offers
// every message to the start parameters' window hook first.
#pragma once

#include "vesk/Math/Vector.h"
#include "vesk/settings/EngineCreateParameters.h"

#include "Win32/Win32Window.h"

#include <cstdint>

namespace Orv
{
class WindowHandler
{
public:
    static constexpr DWORD FULLSCREEN_STYLE = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    static constexpr DWORD WINDOWED_STYLE = WS_OVERLAPPEDWINDOW;

    WindowHandler() = default;
    // Drops the hook and detaches from the window; the window itself stays.
    ~WindowHandler();
    WindowHandler(const WindowHandler&) = delete;
    WindowHandler& operator=(const WindowHandler&) = delete;

    // aInstance receives the module handle; aWindow is the parameters' window-handle pointer: when it points to a
    // window handle that one is adopted, otherwise it is pointed at the created window. False when no window
    // exists afterwards (creation failed, or the adopted handle is not a window).
    bool Init(const EngineCreateParameters& aParameters, HINSTANCE* aInstance, HWND** aWindow);
    void SetFullscreen(bool aOn);
    // Destroys the window (start-up failure path).
    void Close();

    HWND GetWindowHandle() const { return myWindow; }

    static LRESULT CALLBACK WndProc(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam);

private:
    // Asks SetWindowPos for the outer size that gives a client area of mySize under the current frame.
    void FitClientToSize();

    HWND myWindow = nullptr;
    WNDCLASSEXW myWindowClass{};
    WindowProcCallback myWindowProcCallback;
    Vector2<uint32_t> mySize;
};
} // namespace Orv
