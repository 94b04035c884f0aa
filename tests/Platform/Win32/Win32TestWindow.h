// A window class for the Win32 stand-in tests: its procedure hands everything to DefWindowProcW, and the
// stand-in's message log records what arrived.
#pragma once

#include "Win32/Win32TestSeams.h"
#include "Win32/Win32Window.h"

#include <gtest/gtest.h>
#include <vector>

namespace Win32TestSupport
{
// While set, this takes each message that reaches TestProcedure in place of DefWindowProcW; a hook
// that wants the default handling has to call it itself. The variable is shared by the whole test
// program, so the fixture clears it before and after each test.
inline LRESULT (*gHook)(HWND, UINT, WPARAM, LPARAM) = nullptr;

inline LRESULT TestProcedure(HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam)
{
    if (gHook != nullptr)
    {
        return gHook(aWindow, aMessage, aWParam, aLParam);
    }
    return DefWindowProcW(aWindow, aMessage, aWParam, aLParam);
}

class Win32WindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Reset runs before the screen size and the window class are set, so that it cannot undo
        // them.
        Win32Test::Reset();
        Win32Test::SetScreenSize(1920, 1080);
        Win32Test::SetCreateGlWindows(false);
        gHook = nullptr;
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof(cls);
        cls.lpfnWndProc = TestProcedure;
        cls.lpszClassName = L"TestClass";
        ASSERT_NE(RegisterClassExW(&cls), 0);
    }
    void TearDown() override
    {
        // Cleared before Reset, so that no message sent during it can reach a finished test's
        // hook.
        gHook = nullptr;
        Win32Test::Reset();
    }

    HWND Create(DWORD aStyle, int aWidth = 1280, int aHeight = 720)
    {
        return CreateWindowExW(0, L"TestClass", L"Test", aStyle, 0, 0, aWidth, aHeight, nullptr, nullptr, nullptr,
                               nullptr);
    }

    // Messages that reached the procedure since the last ClearMessageLog, in order.
    static std::vector<UINT> Messages()
    {
        std::vector<UINT> messages;
        for (const Win32Test::MessageLogEntry& entry : Win32Test::GetMessageLog())
        {
            messages.push_back(entry.message);
        }
        return messages;
    }

    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    static RECT Client(HWND aWindow)
    {
        RECT rect{};
        GetClientRect(aWindow, &rect);
        return rect;
    }

    static RECT Outer(HWND aWindow)
    {
        RECT rect{};
        GetWindowRect(aWindow, &rect);
        return rect;
    }
};
} // namespace Win32TestSupport
