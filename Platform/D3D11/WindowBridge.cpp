// Window look-up for swap chains, and the test windows.
#include "D3D11/WindowBridge.h"

#include "D3D11/D3D11TestSeams.h"
#include "Win32/Win32Sdl.h"

#include <SDL.h>

#include <map>

namespace
{
// Test windows are named by the address of a token of their own, so they never clash with Win32 handles.
std::map<HWND, SDL_Window*> gTestWindows;
} // namespace

namespace D3D11Impl
{
SDL_Window* GetSdlWindow(HWND aWindow)
{
    if (auto found = gTestWindows.find(aWindow); found != gTestWindows.end())
    {
        return found->second;
    }
    return Win32Sdl::GetSdlWindow(aWindow);
}

bool GetClientSize(HWND aWindow, int& aWidth, int& aHeight)
{
    if (auto found = gTestWindows.find(aWindow); found != gTestWindows.end())
    {
        SDL_GetWindowSize(found->second, &aWidth, &aHeight);
        return true;
    }
    return Win32Sdl::GetClientSize(aWindow, aWidth, aHeight);
}
} // namespace D3D11Impl

namespace D3D11Test
{
HWND CreateTestWindow(int aWidth, int aHeight)
{
    if (!Win32Sdl::EnsureVideo())
    {
        return nullptr;
    }
    Win32Sdl::SetGlWindowAttributes();
    SDL_Window* window =
        SDL_CreateWindow("D3D11 test window", 0, 0, aWidth, aHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        return nullptr;
    }
    HWND handle = reinterpret_cast<HWND>(new char);
    gTestWindows[handle] = window;
    return handle;
}

void ResizeTestWindow(HWND aWindow, int aWidth, int aHeight)
{
    if (auto found = gTestWindows.find(aWindow); found != gTestWindows.end())
    {
        SDL_SetWindowSize(found->second, aWidth, aHeight);
    }
}

void DestroyTestWindow(HWND aWindow)
{
    if (auto found = gTestWindows.find(aWindow); found != gTestWindows.end())
    {
        SDL_DestroyWindow(found->second);
        gTestWindows.erase(found);
        delete reinterpret_cast<char*>(aWindow);
    }
}
} // namespace D3D11Test
