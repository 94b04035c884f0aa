// Window creation and sizing, full-screen switching and the window procedure.
#include "vesk/engine/WindowHandler.h"

#include "vesk/engine/Engine.h"

#include <algorithm>
#include <climits>

namespace Orv
{
namespace
{
constexpr wchar_t WINDOW_CLASS_NAME[] = L"WindowClass1";
constexpr WORD ICON_RESOURCE = 101;

// 2 x asked - client, in 64 bits: the asked size is unsigned and the client size signed.
int FittedOuter(uint32_t aAsked, LONG aClient)
{
    const int64_t outer = 2 * static_cast<int64_t>(aAsked) - static_cast<int64_t>(aClient);
    return static_cast<int>(std::clamp<int64_t>(outer, 0, INT_MAX));
}
} // namespace

WindowHandler::~WindowHandler()
{
    myWindowProcCallback = nullptr;
    // The window outlives the handler: messages it gets later must not find a freed handler in its user data.
    if (IsWindow(myWindow) && GetWindowLongPtrW(myWindow, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this))
    {
        SetWindowLongPtrW(myWindow, GWLP_USERDATA, 0);
    }
}

bool WindowHandler::Init(const EngineCreateParameters& aParameters, HINSTANCE* aInstance, HWND** aWindow)
{
    myWindowProcCallback = aParameters.myWindowProcCallback;

    HINSTANCE module = GetModuleHandleW(nullptr);
    if (aInstance != nullptr)
    {
        *aInstance = module;
    }

    myWindowClass = {};
    myWindowClass.cbSize = sizeof(WNDCLASSEXW);
    myWindowClass.style = CS_HREDRAW | CS_VREDRAW;
    myWindowClass.lpfnWndProc = WndProc;
    myWindowClass.hInstance = module;
    myWindowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    myWindowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(5));
    myWindowClass.lpszClassName = WINDOW_CLASS_NAME;
    myWindowClass.hIcon = LoadIconW(module, MAKEINTRESOURCEW(ICON_RESOURCE));
    myWindowClass.hIconSm = LoadIconW(module, MAKEINTRESOURCEW(ICON_RESOURCE));
    // A second engine in the same process finds the class registered already; the first record serves.
    RegisterClassExW(&myWindowClass);

    const bool fullscreenStyle = aParameters.myBorderless || aParameters.myStartInFullscreen;
    const DWORD style = fullscreenStyle ? FULLSCREEN_STYLE : WINDOWED_STYLE;

    if (aWindow != nullptr && *aWindow != nullptr && **aWindow != nullptr)
    {
        myWindow = **aWindow;
    }
    else
    {
        myWindow = CreateWindowExW(WS_EX_APPWINDOW, WINDOW_CLASS_NAME, aParameters.myWindowTitle.c_str(), style, 0, 0,
                                   static_cast<int>(aParameters.myWindowSize.x),
                                   static_cast<int>(aParameters.myWindowSize.y), nullptr, nullptr, module, nullptr);
        const bool maximized = aParameters.myStartInFullscreen || aParameters.myStartMaximized;
        ShowWindow(myWindow, maximized ? SW_SHOWMAXIMIZED : SW_SHOWDEFAULT);
        if (aWindow != nullptr)
        {
            *aWindow = &myWindow;
        }
    }

    // A creation that failed, or an adopted handle that names no window, ends the start here: the device would
    // otherwise fail on the null handle and name itself as the cause.
    if (!IsWindow(myWindow))
    {
        return false;
    }

    SetWindowLongPtrW(myWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    mySize = aParameters.myWindowSize;
    if (!aParameters.myBorderless)
    {
        FitClientToSize();
    }
    return true;
}

void WindowHandler::FitClientToSize()
{
    RECT client{};
    GetClientRect(myWindow, &client);
    SetWindowPos(myWindow, nullptr, 0, 0, FittedOuter(mySize.x, client.right - client.left),
                 FittedOuter(mySize.y, client.bottom - client.top), SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

void WindowHandler::SetFullscreen(bool aOn)
{
    const DWORD target = aOn ? FULLSCREEN_STYLE : WINDOWED_STYLE;
    // The style is 32 bits; the 64-bit read is sign-extended.
    if (static_cast<uint32_t>(GetWindowLongPtrW(myWindow, GWL_STYLE)) == target)
    {
        return;
    }
    SetWindowLongPtrW(myWindow, GWL_STYLE, static_cast<LONG_PTR>(target));
    if (aOn)
    {
        SetWindowPos(myWindow, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                     SWP_FRAMECHANGED);
    }
    else
    {
        // The frame of the new style applies only after SWP_FRAMECHANGED, so the client size is measured after
        // that; measured before, it would still be the full-screen client and the window would shrink.
        SetWindowPos(myWindow, nullptr, 0, 0, static_cast<int>(mySize.x), static_cast<int>(mySize.y), SWP_FRAMECHANGED);
        FitClientToSize();
    }
    ShowWindow(myWindow, SW_SHOW);
}

void WindowHandler::Close()
{
    DestroyWindow(myWindow);
}

LRESULT CALLBACK WindowHandler::WndProc(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam)
{
    auto* handler = reinterpret_cast<WindowHandler*>(GetWindowLongPtrW(aWindow, GWLP_USERDATA));
    if (handler != nullptr && handler->myWindowProcCallback)
    {
        if (handler->myWindowProcCallback(aWindow, aMessage, aWParam, aLParam) != 0)
        {
            return DefWindowProcW(aWindow, aMessage, aWParam, aLParam);
        }
    }
    switch (aMessage)
    {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        // A minimized window has a 0 x 0 client: resizing the swap chain to it would leave a zero render size.
        // The restore's WM_SIZE resizes instead.
        if (aWParam != SIZE_MINIMIZED && LOWORD(aLParam) != 0 && HIWORD(aLParam) != 0)
        {
            if (Engine* engine = Engine::GetInstance())
            {
                engine->SetResizePending();
            }
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(aWindow, aMessage, aWParam, aLParam);
}
} // namespace Orv
