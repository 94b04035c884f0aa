// Windows of the Win32 stand-in: creation, styles, geometry, show states and the synchronous messages.
#include "Win32TestWindow.h"

#include "Win32/Win32Sdl.h"

#include <SDL.h>

using namespace Win32TestSupport;

namespace
{
using CreateWindowExW_ = Win32WindowTest;

TEST_F(CreateWindowExW_, FramedAndPopupWindowsGetTheirClientAreaAndCreationMessages)
{
    // The insets are left 8, top 31, right 8 and bottom 8. The outer window measures 1280 x 720,
    // so the client area is 1280 - 8 - 8 = 1264 wide and 720 - 31 - 8 = 681 high.
    Win32Test::SetFrameInsets(8, 31, 8, 8);
    HWND framed = Create(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}));
    for (const auto& entry : Win32Test::GetMessageLog())
    {
        EXPECT_TRUE(entry.sent);
    }
    EXPECT_EQ(Client(framed).right, 1264);
    EXPECT_EQ(Client(framed).bottom, 681);
    EXPECT_EQ(Outer(framed).right, 1280);
    // AdjustWindowRect goes the other way, from client to outer size. It moves left and top below
    // zero, so the differences are compared and not right and bottom alone.
    RECT adjusted{0, 0, 1264, 681};
    AdjustWindowRect(&adjusted, WS_OVERLAPPEDWINDOW, FALSE);
    EXPECT_EQ(adjusted.right - adjusted.left, 1280);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 720);

    // A popup has no frame, so the insets set above leave its client area at the full 640 x 360.
    HWND popup = Create(WS_POPUP, 640, 360);
    EXPECT_EQ(Client(popup).right, 640);
    EXPECT_EQ(Client(popup).bottom, 360);
    EXPECT_EQ(Win32Test::LiveWindowCount(), 2);
}

TEST_F(CreateWindowExW_, FailsForUnknownClassRefusedCreationAndInjectedFailure)
{
    EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // The injected failure is used up by one creation: the next Create returns null and the one
    // after it succeeds. That second window stays alive and is the one counted at the end.
    Win32Test::FailNext(Win32Test::Failure::CreateWindow);
    EXPECT_EQ(Create(WS_POPUP), nullptr);
    EXPECT_NE(Create(WS_POPUP), nullptr);

    // Returning -1 from WM_CREATE refuses the window. Everything else must still reach
    // DefWindowProcW, because a zero answer to WM_NCCREATE would end the creation before WM_CREATE
    // is sent.
    gHook = [](HWND aWindow, UINT aMessage, WPARAM aWParam, LPARAM aLParam) -> LRESULT {
        return aMessage == WM_CREATE ? -1 : DefWindowProcW(aWindow, aMessage, aWParam, aLParam);
    };
    Win32Test::ClearMessageLog();
    EXPECT_EQ(Create(WS_POPUP), nullptr);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(Win32Test::LiveWindowCount(), 1);
}

TEST_F(CreateWindowExW_, VisibleStyleShowsBeforeReturning)
{
    HWND window = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // WS_VISIBLE adds the showing messages after WM_CREATE, within the same call. WM_MOVE and
    // WM_SIZE close the list, so a window procedure knows its client size before CreateWindowExW
    // returns.
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                                             WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), WS_OVERLAPPEDWINDOW | WS_VISIBLE);
}

TEST_F(CreateWindowExW_, OpenGlWindowIsReachableForTheDeviceUntilDestroyed)
{
    Win32Test::SetCreateGlWindows(true);
    HWND window = Create(WS_POPUP, 320, 180);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(Win32Sdl::GetSdlWindow(window), nullptr);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(Win32Sdl::GetClientSize(window, width, height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 180);
    // The handle value outlives the window here. Looking it up afterwards must give null, as a
    // null handle does, so that a device holding on to it cannot reach a dead SDL window.
    DestroyWindow(window);
    EXPECT_EQ(Win32Sdl::GetSdlWindow(window), nullptr);
    EXPECT_EQ(Win32Sdl::GetSdlWindow(nullptr), nullptr);
    EXPECT_FALSE(Win32Sdl::GetClientSize(window, width, height));
}

using SetWindowPos_ = Win32WindowTest;

TEST_F(SetWindowPos_, ResizeSendsItsMessagesBeforeReturning)
{
    Win32Test::SetFrameInsets(8, 31, 8, 8);
    HWND window = Create(WS_OVERLAPPEDWINDOW);
    Win32Test::ClearMessageLog();
    // SWP_NOMOVE makes the 0, 0 position ignored. With the frame taken off, 1296 - 16 = 1280 and
    // 759 - 39 = 720, the client size that WM_SIZE carries.
    ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 1296, 759, SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER));
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}));
    const auto& size = Win32Test::GetMessageLog().back();
    EXPECT_EQ(size.wParam, SIZE_RESTORED);
    EXPECT_EQ(LOWORD(size.lParam), 1280);
    EXPECT_EQ(HIWORD(size.lParam), 720);

    // Nothing changed: no WM_SIZE. Moving: WM_MOVE only.
    Win32Test::ClearMessageLog();
    SetWindowPos(window, nullptr, 0, 0, 1296, 759, SWP_NOMOVE);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
    Win32Test::ClearMessageLog();
    SetWindowPos(window, nullptr, 10, 20, 0, 0, SWP_NOSIZE);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
    EXPECT_EQ(Outer(window).left, 10);
    EXPECT_EQ(Outer(window).top, 20);

    // Taking the frame off a negative size would give a negative client area; both sides must stop
    // at 0.
    SetWindowPos(window, nullptr, 0, 0, -5, -5, SWP_NOMOVE);
    EXPECT_EQ(Client(window).right, 0);
    EXPECT_EQ(Client(window).bottom, 0);
    EXPECT_FALSE(SetWindowPos(nullptr, nullptr, 0, 0, 1, 1, 0));
}

TEST_F(SetWindowPos_, StyleWriteKeepsTheFrameUntilFrameChanged)
{
    Win32Test::SetFrameInsets(8, 31, 8, 8);
    HWND window = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The new value has its top bit set, so on a 64-bit build it reads back as 0xFFFFFFFF96000000.
    // The call returns the style it replaced.
    const LONG_PTR old = SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(0x96000000u));
    EXPECT_EQ(old, static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    // 64-bit Windows sign-extends the 32-bit style.
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE), static_cast<LONG_PTR>(static_cast<int32_t>(0x96000000u)));
    EXPECT_EQ(Client(window).right, 1264);

    // The outer size is the one the window already has, so the growth from 1264 to 1280 can come
    // from SWP_FRAMECHANGED alone, which makes the frame be worked out anew for the current style.
    SetWindowPos(window, nullptr, 0, 0, 1280, 720, SWP_NOMOVE | SWP_FRAMECHANGED);
    EXPECT_EQ(Client(window).right, 1280);
    EXPECT_EQ(Client(window).bottom, 720);
}

using ShowWindow_ = Win32WindowTest;

TEST_F(ShowWindow_, MaximizeFillsTheWorkAreaKeepingTheCaptionAndRestoreReturns)
{
    // Frame 8, 31, 8, 8: borders of 8 and a caption of 23 above the client.
    struct Case
    {
        const char* name;
        DWORD style;
        RECT workArea; // empty: the whole 1920 x 1080 screen
        RECT outer;
        POINT clientOrigin;
        int clientWidth;
        int clientHeight;
    };
    // A framed window grows past the work area by its border of 8: 0 to 1920 becomes -8 to 1928.
    // Its client starts at -8 + 31 = 23 and is 1096 - 39 = 1057 high. With a work area starting at
    // 60, the left edge is 52 and the client 1876 - 16 = 1860 wide. The frameless case takes the
    // screen rectangle and ignores the work area.
    const Case cases[] = {
        {"framed, no taskbar", WS_OVERLAPPEDWINDOW, {}, {-8, -8, 1928, 1088}, {0, 23}, 1920, 1057},
        {"framed, taskbar below", WS_OVERLAPPEDWINDOW, {0, 0, 1920, 1040}, {-8, -8, 1928, 1048}, {0, 23}, 1920, 1017},
        {"framed, taskbar on the left", WS_OVERLAPPEDWINDOW, {60, 0, 1920, 1080}, {52, -8, 1928, 1088}, {60, 23},
         1860, 1057},
        {"frameless covers the taskbar too", WS_POPUP, {0, 0, 1920, 1040}, {0, 0, 1920, 1080}, {0, 0}, 1920, 1080},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Win32Test::SetFrameInsets(8, 31, 8, 8);
        Win32Test::SetWorkArea(c.workArea.left, c.workArea.top, c.workArea.right, c.workArea.bottom);
        HWND window = Create(c.style, 800, 600);
        const RECT before = Outer(window);
        Win32Test::ClearMessageLog();
        // ShowWindow returns whether the window was visible before the call: false for this first
        // showing, true for the restore below.
        EXPECT_FALSE(ShowWindow(window, SW_SHOWMAXIMIZED));
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), c.style | WS_VISIBLE | WS_MAXIMIZE);
        const RECT outer = Outer(window);
        EXPECT_EQ(outer.left, c.outer.left);
        EXPECT_EQ(outer.top, c.outer.top);
        EXPECT_EQ(outer.right, c.outer.right);
        EXPECT_EQ(outer.bottom, c.outer.bottom);
        EXPECT_EQ(Client(window).right, c.clientWidth);
        EXPECT_EQ(Client(window).bottom, c.clientHeight);

        // WM_MOVE carries the client origin on the screen, WM_SIZE the client size.
        const std::vector<Win32Test::MessageLogEntry>& log = Win32Test::GetMessageLog();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2].message, WM_MOVE);
        EXPECT_EQ(static_cast<SHORT>(LOWORD(log[log.size() - 2].lParam)), c.clientOrigin.x);
        EXPECT_EQ(static_cast<SHORT>(HIWORD(log[log.size() - 2].lParam)), c.clientOrigin.y);
        EXPECT_EQ(log.back().message, WM_SIZE);
        EXPECT_EQ(log.back().wParam, SIZE_MAXIMIZED);
        EXPECT_EQ(LOWORD(log.back().lParam), c.clientWidth);
        EXPECT_EQ(HIWORD(log.back().lParam), c.clientHeight);
        int width = 0;
        int height = 0;
        SDL_Window* mirror = Win32Sdl::GetSdlWindow(window);
        ASSERT_NE(mirror, nullptr);
        SDL_GetWindowSize(mirror, &width, &height);
        EXPECT_EQ(width, c.clientWidth);
        EXPECT_EQ(height, c.clientHeight);

        EXPECT_TRUE(ShowWindow(window, SW_RESTORE));
        EXPECT_EQ(Outer(window).left, before.left);
        EXPECT_EQ(Outer(window).bottom, before.bottom);
        EXPECT_EQ(Client(window).right, c.style == WS_POPUP ? 800 : 784);
        DestroyWindow(window);
    }
}

TEST_F(ShowWindow_, MinimizeEmptiesTheClientAndRestoreReturns)
{
    Win32Test::SetFrameInsets(8, 31, 8, 8);
    HWND window = Create(WS_OVERLAPPEDWINDOW, 800, 600);
    Win32Test::ClearMessageLog();
    Win32Test::SimulateMinimize(window);
    EXPECT_EQ(Client(window).right, 0);
    EXPECT_EQ(Win32Test::GetMessageLog().back().wParam, SIZE_MINIMIZED);
    EXPECT_EQ(Win32Test::GetMessageLog().back().lParam, 0);
    Win32Test::SimulateRestore(window);
    EXPECT_EQ(Client(window).right, 784);
}

using DestroyWindow_ = Win32WindowTest;

TEST_F(DestroyWindow_, SendsDestroyMessagesAndForgetsTheWindow)
{
    HWND window = Create(WS_POPUP | WS_VISIBLE);
    // Posted and left in the queue, so that destroying the window has a pending message to drop.
    // The log is cleared after it, which leaves the destroy messages alone to compare.
    PostMessageW(window, WM_USER, 0, 0);
    Win32Test::ClearMessageLog();
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(DestroyWindow(window));
    MSG message{};
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)); // the posted message went with the window
    EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0);
    EXPECT_EQ(Win32Test::LiveWindowCount(), 0);
}
} // namespace
