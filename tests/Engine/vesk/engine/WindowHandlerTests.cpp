// WindowHandler over the Win32 stand-in: creation in each style, full-screen switching, the window procedure and
// its hook, and the close path.
#include "vesk/engine/WindowHandler.h"

#include "vesk/engine/Engine.h"
#include "vesk/settings/Settings.h"

#include "Win32/Win32TestSeams.h"
#include "Win32/Win32VirtualKeys.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Orv::Engine;
using Orv::EngineCreateParameters;
using Orv::WindowHandler;

// Messages in the order the hook saw them, kept until ResetWindows or a test clears them.
std::vector<UINT> gHooked;

// Returns 0, which lets the handler go on with its own processing; a nonzero result would claim
// the message.
LRESULT RecordingHook(HWND, UINT aMessage, WPARAM, LPARAM)
{
    gHooked.push_back(aMessage);
    return 0;
}

class WindowHandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        myParameters.myWindowProcCallback = RecordingHook;
        ResetWindows();
    }

    // A fresh window manager with no windows, and parameters that ask for a new window.
    void ResetWindows()
    {
        // The handler goes while its window still exists; only then is the window manager reset.
        myHandler.reset();
        Win32Test::Reset();
        Win32Test::SetScreenSize(1920, 1080);
        // Left, top, right and bottom frame widths. A framed window is thus 16 wider and 39 taller
        // than its client.
        Win32Test::SetFrameInsets(8, 31, 8, 8);
        Win32Test::SetCreateGlWindows(false);
        gHooked.clear();
        // After an Init that made its own window, this points into the handler that was just
        // destroyed. Null drops that pointer and asks the next Init for a new window.
        myParameters.myHwnd = nullptr;
    }
    void TearDown() override
    {
        myHandler.reset();
        Engine::DestroyForTesting();
        Win32Test::Reset();
    }

    // Replaces the handler and returns its handle even when Init is expected to fail, so a test
    // can check for null.
    HWND Init(bool aExpectedResult = true)
    {
        myHandler = std::make_unique<WindowHandler>();
        EXPECT_EQ(myHandler->Init(myParameters, &myInstance, &myParameters.myHwnd), aExpectedResult);
        return myHandler->GetWindowHandle();
    }

    // A 1280 x 720 window of a class of its own, as a caller that brings its window makes it.
    static HWND CreateCallersWindow()
    {
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof(cls);
        cls.lpfnWndProc = DefWindowProcW;
        cls.lpszClassName = L"CallersClass";
        RegisterClassExW(&cls);
        return CreateWindowExW(0, L"CallersClass", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1280, 720, nullptr,
                               nullptr, nullptr, nullptr);
    }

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

    // The cast keeps the low 32 bits. Styles such as 0x96000000 have the top bit set and could
    // otherwise come back as a negative number that matches no unsigned constant.
    static uint32_t Style(HWND aWindow) { return static_cast<uint32_t>(GetWindowLongPtrW(aWindow, GWL_STYLE)); }

    // Pumps and dispatches as the engine's frame does; returns how many WM_QUIT came.
    static int PumpQuits()
    {
        int quits = 0;
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            // WM_QUIT is counted instead of dispatched, and the loop goes on until the queue is
            // empty so that a second one would be noticed.
            if (message.message == WM_QUIT)
            {
                ++quits;
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return quits;
    }

    EngineCreateParameters myParameters;
    HINSTANCE myInstance = nullptr;
    std::unique_ptr<WindowHandler> myHandler;
};

using WindowHandlerInit = WindowHandlerTest;

// The maximized fit also explains the default case: an outer size of 1280 x 720 leaves a client of
// 1264 x 681, so the new outer is 2 x 1280 - 1264 = 1296 by 2 x 720 - 681 = 759. The borderless
// window has no frame, so its client already fits and no SetWindowPos is needed.
TEST_F(WindowHandlerInit, CreatesEachStyleAtItsSize)
{
    struct Case
    {
        std::string name;
        bool borderless;
        bool fullscreen;
        bool maximized;
        uint32_t style;
        RECT outer;
        LONG clientWidth;
        LONG clientHeight;
        int setWindowPosCalls;
    };
    // Full-screen and maximized starts get the screen size from the engine, as it replaces the sizes. Maximized,
    // the framed window's borders hang 8 past the screen and its client loses the 23 of the caption (1920 x 1057);
    // the fit to the asked size then makes the outer 2 x 1920 - 1920 by 2 x 1080 - 1057.
    const Case cases[] = {
        {"default", false, false, false, 0x10CF0000, {0, 0, 1296, 759}, 1280, 720, 1},
        {"borderless", true, false, false, 0x96000000, {0, 0, 1280, 720}, 1280, 720, 0},
        {"full screen", false, true, false, 0x97000000, {0, 0, 1920, 1080}, 1920, 1080, 1},
        {"maximized", false, false, true, 0x11CF0000, {-8, -8, 1912, 1095}, 1904, 1064, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetWindows();
        myParameters.myBorderless = c.borderless;
        myParameters.myStartInFullscreen = c.fullscreen;
        myParameters.myStartMaximized = c.maximized;
        const bool screenSized = c.fullscreen || c.maximized;
        myParameters.myWindowSize =
            screenSized ? Orv::Vector2<uint32_t>(1920, 1080) : Orv::Vector2<uint32_t>(1280, 720);
        myParameters.myWindowTitle = L"Title";

        HWND window = Init();
        ASSERT_NE(window, nullptr);
        // Init writes the instance handle back through the pointer it is given.
        EXPECT_NE(myInstance, nullptr);
        ASSERT_NE(myParameters.myHwnd, nullptr);
        // The parameters now lead to the handler's own handle, which is how others reach the
        // window.
        EXPECT_EQ(*myParameters.myHwnd, window);
        EXPECT_EQ(Style(window), c.style);
        EXPECT_EQ(Outer(window).left, c.outer.left);
        EXPECT_EQ(Outer(window).right, c.outer.right);
        EXPECT_EQ(Outer(window).bottom, c.outer.bottom);
        // Maximized, the outer 1920 x 1103 less the frame's 16 and 39 leaves 1904 x 1064, not the
        // size asked for.
        EXPECT_EQ(Client(window).right, c.clientWidth);
        EXPECT_EQ(Client(window).bottom, c.clientHeight);
        EXPECT_EQ(Win32Test::GetCallCounts().setWindowPos, c.setWindowPosCalls);
        // The hook sees nothing before the handler is in the user data; then the client-fitting SetWindowPos
        // comes first.
        if (c.setWindowPosCalls > 0)
        {
            ASSERT_FALSE(gHooked.empty());
            EXPECT_EQ(gHooked.front(), WM_WINDOWPOSCHANGING);
        }
        else
        {
            EXPECT_TRUE(gHooked.empty());
        }
    }
}

TEST_F(WindowHandlerInit, AdoptsTheCallersWindow)
{
    HWND callers = CreateCallersWindow();
    HWND* slot = &callers;
    myParameters.myHwnd = slot;
    // Taken after the caller's window was made, so an unchanged count shows that Init created
    // none.
    const int created = Win32Test::GetCallCounts().createWindow;
    EXPECT_EQ(Init(), callers);
    EXPECT_EQ(myParameters.myHwnd, slot);
    EXPECT_EQ(Win32Test::GetCallCounts().createWindow, created);
    // The caller made the window 1280 x 720 with its frame, a client of only 1264 x 681. The full
    // client size shows that Init fits an adopted window as well.
    EXPECT_EQ(Client(callers).right, 1280);
    EXPECT_EQ(Client(callers).bottom, 720);
    EXPECT_TRUE(gHooked.empty()); // the caller's procedure is not ours
}

TEST_F(WindowHandlerInit, FailsWhenNoWindowExists)
{
    // Creation fails: the parameters point at the handler's null handle.
    Win32Test::FailNext(Win32Test::Failure::CreateWindow);
    EXPECT_EQ(Init(false), nullptr);
    ASSERT_NE(myParameters.myHwnd, nullptr);
    EXPECT_EQ(*myParameters.myHwnd, nullptr);
    EXPECT_TRUE(gHooked.empty());

    // A caller's handle whose window is gone is not adopted as a window.
    ResetWindows();
    HWND gone = CreateCallersWindow();
    ASSERT_NE(gone, nullptr);
    // The slot is not null, but the handle in it no longer names a window. Init has to report
    // failure, leave the caller's slot in place and not create a window instead.
    DestroyWindow(gone);
    HWND* slot = &gone;
    myParameters.myHwnd = slot;
    gHooked.clear();
    Init(false);
    EXPECT_EQ(myParameters.myHwnd, slot);
    EXPECT_EQ(Win32Test::LiveWindowCount(), 0);
    EXPECT_TRUE(gHooked.empty());
}

using WindowHandlerSetFullscreen = WindowHandlerTest;

TEST_F(WindowHandlerSetFullscreen, SwitchesAndComesBackAtTheAskedClientSize)
{
    HWND window = Init();
    ASSERT_TRUE(Engine::CreateForTesting());
    Win32Test::ClearMessageLog();
    myHandler->SetFullscreen(true);
    EXPECT_EQ(Style(window), WindowHandler::FULLSCREEN_STYLE);
    EXPECT_EQ(Client(window).right, 1920);
    EXPECT_EQ(Client(window).bottom, 1080);
    EXPECT_TRUE(Engine::GetInstance()->IsResizePending()); // WM_SIZE came inside the call

    const int calls = Win32Test::GetCallCounts().setWindowPos;
    // The window is already in full-screen style, so the second request must not touch it.
    myHandler->SetFullscreen(true);
    EXPECT_EQ(Win32Test::GetCallCounts().setWindowPos, calls);

    myHandler->SetFullscreen(false);
    EXPECT_EQ(Style(window), 0x10CF0000u);
    EXPECT_EQ(Client(window).right, 1280);
    EXPECT_EQ(Client(window).bottom, 720);
    EXPECT_EQ(Outer(window).left, 0);
    EXPECT_EQ(Outer(window).top, 0);
}

// A full-screen start leaves WS_MAXIMIZE in the style, so the window does not count as already
// switched. The first SetFullscreen therefore does its work once and removes that bit.
TEST_F(WindowHandlerSetFullscreen, AMaximizedFullScreenStartIsSwitchedAgain)
{
    myParameters.myStartInFullscreen = true;
    myParameters.myWindowSize = {1920, 1080};
    HWND window = Init();
    EXPECT_EQ(Style(window), WindowHandler::FULLSCREEN_STYLE | WS_MAXIMIZE);
    const int calls = Win32Test::GetCallCounts().setWindowPos;
    myHandler->SetFullscreen(true);
    EXPECT_EQ(Win32Test::GetCallCounts().setWindowPos, calls + 1);
    EXPECT_EQ(Style(window), WindowHandler::FULLSCREEN_STYLE);
}

using WindowHandlerWndProc = WindowHandlerTest;

TEST_F(WindowHandlerWndProc, DestroyPostsOneQuitUnlessTheHookHandlesIt)
{
    // The game's hook posts quit itself and returns 0: still one WM_QUIT.
    myParameters.myWindowProcCallback = [](HWND, UINT aMessage, WPARAM, LPARAM) -> LRESULT {
        if (aMessage == WM_DESTROY)
        {
            PostQuitMessage(0);
        }
        return 0;
    };
    HWND window = Init();
    DestroyWindow(window);
    // PostQuitMessage sets a flag on the thread's queue instead of adding a message, so the hook's
    // post and the handler's own post merge into one WM_QUIT.
    EXPECT_EQ(PumpQuits(), 1);

    ResetWindows();
    myParameters.myWindowProcCallback = [](HWND, UINT aMessage, WPARAM, LPARAM) -> LRESULT {
        // A nonzero result means the hook has dealt with the message, and the handler then posts
        // no quit.
        return aMessage == WM_DESTROY ? 1 : 0;
    };
    window = Init();
    DestroyWindow(window);
    EXPECT_EQ(PumpQuits(), 0);
}

// Nothing here clears the flag once it is set, so both sizes that must be ignored come before the
// restore that sets it.
TEST_F(WindowHandlerWndProc, SizeSetsResizePendingExceptWhenMinimized)
{
    HWND window = Init(); // no engine yet: WM_SIZE during Init is harmless
    ASSERT_TRUE(Engine::CreateForTesting());
    Win32Test::SimulateMinimize(window);
    EXPECT_FALSE(Engine::GetInstance()->IsResizePending());
    // A width of 0 is ignored even when the message does not say minimized, since no buffer can be
    // made for it.
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 720));
    EXPECT_FALSE(Engine::GetInstance()->IsResizePending());
    Win32Test::SimulateRestore(window);
    EXPECT_TRUE(Engine::GetInstance()->IsResizePending());
}

TEST_F(WindowHandlerWndProc, UserCloseAndAltF4EndInOneQuit)
{
    for (bool altF4 : {false, true})
    {
        SCOPED_TRACE(altF4 ? "Alt+F4" : "close button");
        ResetWindows();
        HWND window = Init();
        gHooked.clear();
        if (altF4)
        {
            // Bit 29 of the last parameter says that Alt is held. The default window procedure
            // turns F4 with that bit into a close command, so this path ends in the same WM_CLOSE
            // as the button.
            PostMessageW(window, WM_SYSKEYDOWN, VK_F4, 1 << 29);
        }
        else
        {
            Win32Test::SimulateClose(window);
        }
        // The pump must run before the checks below, because posted messages do nothing until they
        // are dispatched.
        EXPECT_EQ(PumpQuits(), 1);
        EXPECT_FALSE(IsWindow(window));
        // Keeps only the closing messages, as others may come in between; what matters is that
        // each arrives once and in this order.
        std::vector<UINT> closing;
        for (UINT message : gHooked)
        {
            if (message == WM_CLOSE || message == WM_DESTROY || message == WM_NCDESTROY)
            {
                closing.push_back(message);
            }
        }
        EXPECT_EQ(closing, (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    }
}

TEST_F(WindowHandlerWndProc, MessagesAfterTheHandlerIsGoneFindNoHandler)
{
    HWND window = Init();
    myHandler.reset();
    // The window procedure finds its handler through the user data. The destructor must clear it,
    // or a later message would reach a deleted object.
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0);
    gHooked.clear();
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(10, 10));
    EXPECT_TRUE(gHooked.empty());
}
} // namespace
