// The Win32 stand-in's queue, dispatch and default procedure, SDL events as messages, raw input and icons.
#include "Win32TestWindow.h"

#include "Win32/Win32Messages.h"
#include "Win32/Win32RawInput.h"
#include "Win32/Win32Sdl.h"
#include "Win32/Win32VirtualKeys.h"

#include "support/TempFolder.h"

#include <SDL.h>
#include <functional>
#include <string>

using namespace Win32TestSupport;

namespace
{
// Empties the queue in the order of delivery. WM_QUIT is collected like the rest, since
// PeekMessageW returns TRUE for it too. Nothing is dispatched here: a test that wants the window
// procedure to see a message has to pass it to DispatchMessageW itself.
std::vector<MSG> TakeQueued()
{
    std::vector<MSG> messages;
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        messages.push_back(message);
    }
    return messages;
}

using PeekMessageW_ = Win32WindowTest;

TEST_F(PeekMessageW_, QueueOrderFiltersAndOneQuitAfterTheQueue)
{
    HWND first = Create(WS_POPUP);
    HWND second = Create(WS_POPUP);
    PostMessageW(first, WM_USER, 1, 0);
    PostMessageW(second, WM_USER, 2, 0);
    PostMessageW(first, WM_USER + 1, 3, 0);
    PostQuitMessage(7);
    PostQuitMessage(7); // a flag: still one WM_QUIT

    MSG message{};
    // The window filter passes over the first window's message and finds the one with wParam 2.
    // PM_NOREMOVE leaves it queued, so it turns up again in the rest below.
    ASSERT_TRUE(PeekMessageW(&message, second, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.wParam, 2u);
    // The range filter takes a message from behind two others. Those keep their order, so 1 and 2
    // are left, followed by the quit message.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
    const std::vector<MSG> rest = TakeQueued();
    ASSERT_EQ(rest.size(), 3u);
    EXPECT_EQ(rest[0].wParam, 1u);
    EXPECT_EQ(rest[1].wParam, 2u);
    EXPECT_EQ(rest[2].message, WM_QUIT);
    EXPECT_EQ(rest[2].wParam, 7u);
    // Taking WM_QUIT clears the flag, so it is not delivered a second time.
    EXPECT_TRUE(TakeQueued().empty());
}

TEST_F(PeekMessageW_, DispatchAndSendReachTheProcedureOfLiveWindowsOnly)
{
    HWND window = Create(WS_POPUP);
    Win32Test::ClearMessageLog();
    // Built by hand instead of taken from the queue, so that the same message can be dispatched
    // again once its window is gone.
    MSG message{window, WM_USER, 5, 6, 0, {}};
    DispatchMessageW(&message);
    SendMessageW(window, WM_USER, 7, 8);
    ASSERT_EQ(Win32Test::GetMessageLog().size(), 2u);
    // Both routes reach the procedure, and the log tells them apart: sent is false for the
    // dispatched message and true for the one from SendMessageW.
    EXPECT_FALSE(Win32Test::GetMessageLog()[0].sent);
    EXPECT_TRUE(Win32Test::GetMessageLog()[1].sent);
    EXPECT_EQ(Win32Test::GetMessageLog()[1].wParam, 7u);

    DestroyWindow(window);
    Win32Test::ClearMessageLog();
    EXPECT_EQ(DispatchMessageW(&message), 0);
    EXPECT_EQ(SendMessageW(window, WM_USER, 0, 0), 0);
    EXPECT_EQ(SendMessageW(nullptr, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0));
    // The empty log shows that the zeros above come from calls that never reached the procedure,
    // which could have returned 0 as well.
    EXPECT_TRUE(Win32Test::GetMessageLog().empty());
}

using DefWindowProcW_ = Win32WindowTest;

TEST_F(DefWindowProcW_, AltF4ClosesAndNoOtherSystemKeyDoesAnything)
{
    // Bit 29 of lParam says that Alt is held. A release sets bits 30 and 31: the key was down
    // before, and it is now going up.
    constexpr LPARAM ALT = 1 << 29;
    constexpr LPARAM RELEASE = (1 << 30) | (1u << 31);
    struct Case
    {
        const char* name;
        UINT message;
        WPARAM key;
        LPARAM bits;
        // What must reach the procedure, in order, beginning with the posted message itself. A
        // list that ends in WM_NCDESTROY also means that the window must be gone afterwards.
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {"Alt+F4 closes", WM_SYSKEYDOWN, VK_F4, ALT, {WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}},
        {"F4 without Alt is a plain key", WM_SYSKEYDOWN, VK_F4, 0, {WM_SYSKEYDOWN}},
        // Differences kept on purpose (see DefWindowProcW): no full-screen switch and no window menu loop.
        {"Alt+Enter does not switch to full screen", WM_SYSKEYDOWN, VK_RETURN, ALT, {WM_SYSKEYDOWN}},
        {"releasing Alt alone opens no menu", WM_SYSKEYUP, VK_MENU, ALT | RELEASE, {WM_SYSKEYUP}},
        {"releasing F10 opens no menu", WM_SYSKEYUP, VK_F10, RELEASE, {WM_SYSKEYUP}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HWND window = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        const RECT before = Client(window);
        // Drops whatever the creation of the window logged, so that the log starts with the posted
        // message.
        Win32Test::ClearMessageLog();
        PostMessageW(window, c.message, c.key, c.bits);
        // The queue is emptied before the first dispatch. The rest of the Alt+F4 chain therefore
        // has to reach the procedure during that dispatch: a message posted meanwhile would stay
        // queued and be missing from the log.
        for (const MSG& message : TakeQueued())
        {
            DispatchMessageW(&message);
        }
        EXPECT_EQ(Messages(), c.expected);
        const bool closes = c.expected.back() == WM_NCDESTROY;
        EXPECT_EQ(IsWindow(window) != FALSE, !closes);
        if (!closes)
        {
            // An unchanged client size shows that Alt+Enter did not switch to full screen.
            EXPECT_EQ(Client(window).right, before.right);
            EXPECT_EQ(Client(window).bottom, before.bottom);
            DestroyWindow(window);
        }
    }
}

using LoadImageW_ = Win32WindowTest;

// A 2 x 2, 32-bit icon: directory, one entry, BITMAPINFOHEADER, 4 BGRA pixels and the AND mask.
std::string TinyIcon()
{
    std::string file;
    // Icon files store numbers low byte first. The larger writers are built on this one, so the
    // layout does not depend on the machine's byte order or on struct padding.
    auto u8 = [&](int aValue) { file += static_cast<char>(aValue); };
    auto u16 = [&](int aValue) {
        u8(aValue & 0xFF);
        u8((aValue >> 8) & 0xFF);
    };
    auto u32 = [&](uint32_t aValue) {
        u16(aValue & 0xFFFF);
        u16(aValue >> 16);
    };
    u16(0);
    u16(1);
    u16(1);
    u8(2);
    u8(2);
    u8(0);
    u8(0);
    u16(1);
    u16(32);
    // The image takes 40 bytes of header, 16 of pixels and 8 of mask, 64 in all. It begins at
    // offset 22, behind the 6-byte directory and its 16-byte entry.
    u32(40 + 16 + 8);
    u32(22);
    u32(40);
    u32(2);
    // The bitmap height counts the colour rows and the mask rows together, so an icon 2 pixels
    // high says 4 here.
    u32(4);
    u16(1);
    u16(32);
    // Six zero fields complete the header: 4 + 4 + 4 + 2 + 2 bytes are written so far, and 24 more
    // make 40.
    for (int i = 0; i < 6; ++i)
    {
        u32(0);
    }
    for (int i = 0; i < 4; ++i)
    {
        // Low byte first this is FF 00 00 FF, which read as BGRA is opaque blue.
        u32(0xFF0000FFu);
    }
    // Each mask row is padded to 4 bytes, so two rows of 2 bits take 8 bytes. Zero bits leave the
    // pixels visible.
    u32(0);
    u32(0);
    return file;
}

TEST_F(LoadImageW_, LoadsIconsAndSetIconSwapsThem)
{
    Orv::Test::TempFolder folder;
    const std::wstring good = folder.Write("T_icon.ico", TinyIcon()).wstring();
    // The cut at 40 bytes falls inside the bitmap header, which runs from 22 to 62. Directory and
    // entry are whole, so the loader has to notice that the image they point to is not.
    const std::wstring truncated = folder.Write("cut.ico", TinyIcon().substr(0, 40)).wstring();
    HICON icon =
        static_cast<HICON>(LoadImageW(nullptr, good.c_str(), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_LOADFROMFILE));
    ASSERT_NE(icon, nullptr);
    int width = 0;
    int height = 0;
    EXPECT_TRUE(Win32Test::GetIconSize(icon, width, height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);

    const std::wstring missing = (folder.GetPath() / "none.ico").wstring();
    EXPECT_EQ(LoadImageW(nullptr, missing.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(LoadImageW(nullptr, truncated.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(LoadImageW(nullptr, good.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    // The same file loaded at the start of the test, so only the forced failure can explain the
    // null.
    Win32Test::FailNext(Win32Test::Failure::LoadImage);
    EXPECT_EQ(LoadImageW(nullptr, good.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(101)), nullptr);

    HWND window = Create(WS_POPUP);
    // WM_SETICON returns the icon it replaces: null the first time, then the icon when 0 clears
    // the slot. The small and big icons are separate slots, so setting the big one below leaves
    // the small one null.
    EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(SendMessageW(window, WM_SETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    EXPECT_EQ(Win32Test::GetWindowIcon(window, ICON_BIG), icon);
    EXPECT_EQ(Win32Test::GetWindowIcon(window, ICON_SMALL), nullptr);
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);

    // A destroyed icon is gone; the window it was set on keeps its handle.
    EXPECT_EQ(DestroyIcon(icon), TRUE);
    EXPECT_FALSE(Win32Test::GetIconSize(icon, width, height));
    EXPECT_EQ(DestroyIcon(icon), FALSE);
    EXPECT_EQ(Win32Test::GetWindowIcon(window, ICON_BIG), icon);
}

using ShowCursor_ = Win32WindowTest;

TEST_F(ShowCursor_, KeepsTheDisplayCounter)
{
    // The counter starts at 0 and each call returns its new value: two hides give -1 and -2, and
    // one show brings it back to -1. Calls have to be balanced, as the cursor shows only at 0 or
    // above.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(Win32Test::GetCursorCounter(), -1);
    EXPECT_TRUE(FreeConsole());
}

using GetRawInputData_ = Win32WindowTest;

TEST_F(GetRawInputData_, ChecksItsArgumentsAndFreesHandlesAtDispatch)
{
    HRAWINPUT mouse = Win32Test::MakeRawMouse(3, -2);
    HRAWINPUT keyboard = Win32Test::MakeRawKeyboard('A');
    RAWINPUT raw{};
    UINT size = sizeof(raw);
    const UINT failed = static_cast<UINT>(-1);
    // The last argument must be the size of RAWINPUTHEADER, 24 bytes in a 64-bit build. With 16
    // the call fails although the handle is good.
    EXPECT_EQ(GetRawInputData(mouse, RID_INPUT, &raw, &size, 16), failed);
    EXPECT_EQ(GetRawInputData(reinterpret_cast<HRAWINPUT>(0x1234), RID_INPUT, &raw, &size, 24), failed);
    UINT needed = 0;
    // A null buffer asks for the size: the call returns 0 and stores 24 bytes of header plus 24 of
    // mouse data, 48.
    EXPECT_EQ(GetRawInputData(mouse, RID_INPUT, nullptr, &needed, 24), 0u);
    EXPECT_EQ(needed, 48u);
    UINT small = 20;
    EXPECT_EQ(GetRawInputData(mouse, RID_INPUT, &raw, &small, 24), failed);
    EXPECT_EQ(GetRawInputData(mouse, RID_INPUT, &raw, &size, 24), 48u);
    EXPECT_EQ(raw.header.dwType, RIM_TYPEMOUSE);
    EXPECT_EQ(raw.data.mouse.lLastX, 3);
    EXPECT_EQ(raw.data.mouse.lLastY, -2);
    // Keyboard data is shorter than mouse data: 24 bytes of header plus 16 make 40.
    EXPECT_EQ(GetRawInputData(keyboard, RID_INPUT, &raw, &size, 24), 40u);
    EXPECT_EQ(raw.header.dwType, RIM_TYPEKEYBOARD);

    HWND window = Create(WS_POPUP);
    const MSG message{window, WM_INPUT, RIM_INPUT, reinterpret_cast<LPARAM>(mouse), 0, {}};
    // Dispatching WM_INPUT ends the life of its handle. The read that succeeded above fails
    // afterwards, so the data has to be fetched before the dispatch is over.
    DispatchMessageW(&message);
    EXPECT_EQ(GetRawInputData(mouse, RID_INPUT, &raw, &size, 24), failed);

    RAWINPUTDEVICE device{1, 2, RIDEV_INPUTSINK, window};
    EXPECT_FALSE(RegisterRawInputDevices(&device, 1, sizeof(device) - 1));
    Win32Test::FailNext(Win32Test::Failure::RegisterRawInputDevices);
    EXPECT_FALSE(RegisterRawInputDevices(&device, 1, sizeof(device)));
    EXPECT_TRUE(RegisterRawInputDevices(&device, 1, sizeof(device)));
    // Registering the same device again replaces its entry, so one registration is left after two
    // successful calls.
    EXPECT_TRUE(RegisterRawInputDevices(&device, 1, sizeof(device)));
    EXPECT_EQ(Win32Test::GetRawRegistrations().size(), 1u);
}

// SDL events pushed into SDL's own queue come out of PeekMessageW as Win32 messages.
class SdlTranslation : public Win32WindowTest
{
protected:
    void SetUp() override
    {
        Win32WindowTest::SetUp();
        myWindow = Create(WS_POPUP | WS_VISIBLE, 640, 360);
        ASSERT_NE(Win32Sdl::GetSdlWindow(myWindow), nullptr);
        myId = SDL_GetWindowID(Win32Sdl::GetSdlWindow(myWindow));
        // Discards what creating the window left in the queue, so that the tests see only the
        // messages of their own events.
        TakeQueued();
    }

    // Builds a key event for the test window. The pressed state follows from the type, so the two
    // cannot disagree. Held modifiers go in aMod: KMOD_LALT is what turns a key press into
    // WM_SYSKEYDOWN.
    SDL_Event Key(Uint32 aType, SDL_Keycode aKey, Uint16 aMod = 0, Uint8 aRepeat = 0) const
    {
        SDL_Event event{};
        event.type = aType;
        event.key.windowID = myId;
        event.key.state = aType == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = aRepeat;
        event.key.keysym.sym = aKey;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(aKey);
        event.key.keysym.mod = aMod;
        return event;
    }

    SDL_Event Button(Uint32 aType, Uint8 aButton, int aX, int aY) const
    {
        SDL_Event event{};
        event.type = aType;
        event.button.windowID = myId;
        event.button.button = aButton;
        event.button.x = aX;
        event.button.y = aY;
        return event;
    }

    SDL_Event Wheel(int aY) const
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = myId;
        event.wheel.y = aY;
        return event;
    }

    // Sends one event through SDL's queue and returns the messages it became, or an empty list if
    // it has no Win32 counterpart. SDL_PushEvent copies the event, so the address of the parameter
    // is enough. The messages are not dispatched, so a WM_CLOSE among them does not close the
    // window.
    std::vector<MSG> Translate(SDL_Event aEvent) const
    {
        SDL_PushEvent(&aEvent);
        return TakeQueued();
    }

    HWND myWindow = nullptr;
    Uint32 myId = 0;
};

TEST_F(SdlTranslation, KeysAndButtonsBecomeTheirMessages)
{
    struct Case
    {
        std::string name;
        std::function<SDL_Event()> event;
        UINT message;
        // MAKEWPARAM puts its second value in the high word: 1 or 2 for an X button, 120 for a
        // wheel step up. A step down is -120, which as a WORD is 65416.
        WPARAM wParam;
    };
    const Case cases[] = {
        {"a", [&] { return Key(SDL_KEYDOWN, SDLK_a); }, WM_KEYDOWN, 'A'},
        {"7", [&] { return Key(SDL_KEYDOWN, SDLK_7); }, WM_KEYDOWN, '7'},
        {"Return", [&] { return Key(SDL_KEYDOWN, SDLK_RETURN); }, WM_KEYDOWN, VK_RETURN},
        {"keypad Enter", [&] { return Key(SDL_KEYDOWN, SDLK_KP_ENTER); }, WM_KEYDOWN, VK_RETURN},
        {"left Shift", [&] { return Key(SDL_KEYDOWN, SDLK_LSHIFT); }, WM_KEYDOWN, VK_SHIFT},
        {"right Ctrl", [&] { return Key(SDL_KEYDOWN, SDLK_RCTRL); }, WM_KEYDOWN, VK_CONTROL},
        {"Escape up", [&] { return Key(SDL_KEYUP, SDLK_ESCAPE); }, WM_KEYUP, VK_ESCAPE},
        {"left arrow", [&] { return Key(SDL_KEYDOWN, SDLK_LEFT); }, WM_KEYDOWN, VK_LEFT},
        {"F1", [&] { return Key(SDL_KEYDOWN, SDLK_F1); }, WM_KEYDOWN, VK_F1},
        {"Alt", [&] { return Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT); }, WM_SYSKEYDOWN, VK_MENU},
        {"F10", [&] { return Key(SDL_KEYDOWN, SDLK_F10); }, WM_SYSKEYDOWN, VK_F10},
        {"Alt+F4", [&] { return Key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT); }, WM_SYSKEYDOWN, VK_F4},
        {"left button", [&] { return Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20); }, WM_LBUTTONDOWN, 0},
        {"right up", [&] { return Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 20); }, WM_RBUTTONUP, 0},
        {"middle", [&] { return Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 20); }, WM_MBUTTONDOWN, 0},
        {"X1", [&] { return Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 20); }, WM_XBUTTONDOWN, MAKEWPARAM(0, 1)},
        {"X2 up", [&] { return Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_X2, 10, 20); }, WM_XBUTTONUP, MAKEWPARAM(0, 2)},
        {"wheel up", [&] { return Wheel(1); }, WM_MOUSEWHEEL, MAKEWPARAM(0, 120)},
        {"wheel down", [&] { return Wheel(-1); }, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<MSG> messages = Translate(c.event());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].hwnd, myWindow);
        // Mouse messages are numbered from WM_MOUSEMOVE up and key messages lie below it. The next
        // check uses this to choose between the high word and the whole wParam.
        EXPECT_EQ(messages[0].message, c.message);
        // Only the wheel and X buttons carry data in the high word; the key state of the low word is not checked.
        EXPECT_EQ(c.message >= WM_MOUSEMOVE ? HIWORD(messages[0].wParam) : messages[0].wParam,
                  c.message >= WM_MOUSEMOVE ? HIWORD(c.wParam) : c.wParam);
        if (c.message == WM_LBUTTONDOWN)
        {
            // The position is packed into lParam, x in the low word and y in the high word.
            EXPECT_EQ(LOWORD(messages[0].lParam), 10);
            EXPECT_EQ(HIWORD(messages[0].lParam), 20);
        }
    }
    EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDLK_MODE)).empty()); // no Windows key
}

TEST_F(SdlTranslation, KeyParameterBits)
{
    // If the event gave no message, at(0) throws and fails the test instead of reading past the
    // end.
    const LPARAM alt = Translate(Key(SDL_KEYDOWN, SDLK_a, KMOD_LALT)).at(0).lParam;
    EXPECT_EQ(Translate(Key(SDL_KEYDOWN, SDLK_a, KMOD_LALT)).at(0).message, WM_SYSKEYDOWN);
    // The low 16 bits are the repeat count, 1 for a single press.
    EXPECT_EQ(alt & 0xFFFF, 1);
    EXPECT_TRUE(alt & (1 << 29));
    const LPARAM repeat = Translate(Key(SDL_KEYDOWN, SDLK_a, 0, 1)).at(0).lParam;
    // Bit 30 says that the key was already down, which marks an automatic repeat. Bit 31 stays
    // clear, because the key is not being released.
    EXPECT_TRUE(repeat & (1 << 30));
    EXPECT_FALSE(repeat & (1u << 31));
    const LPARAM up = Translate(Key(SDL_KEYUP, SDLK_a)).at(0).lParam;
    EXPECT_TRUE(up & (1u << 31));
}

TEST_F(SdlTranslation, MotionGivesRawInputWhenRegisteredThenMouseMove)
{
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // The position and the relative movement get different values, so that a mix-up of the two
    // would show.
    motion.motion.windowID = myId;
    motion.motion.x = 5;
    motion.motion.y = 6;
    motion.motion.xrel = 3;
    motion.motion.yrel = -2;
    std::vector<MSG> messages = Translate(motion);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_MOUSEMOVE);

    RAWINPUTDEVICE device{1, 2, RIDEV_INPUTSINK, myWindow};
    ASSERT_TRUE(RegisterRawInputDevices(&device, 1, sizeof(device)));
    // The same motion now gives two messages. WM_INPUT comes first and carries the relative
    // movement, 3 and -2; WM_MOUSEMOVE follows with the position, 5 and 6.
    messages = Translate(motion);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_INPUT);
    RAWINPUT raw{};
    UINT size = sizeof(raw);
    // The handle in lParam can still be read because the message has not been dispatched.
    ASSERT_EQ(GetRawInputData(reinterpret_cast<HRAWINPUT>(messages[0].lParam), RID_INPUT, &raw, &size, 24), 48u);
    EXPECT_EQ(raw.data.mouse.lLastX, 3);
    EXPECT_EQ(raw.data.mouse.lLastY, -2);
    EXPECT_EQ(messages[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(LOWORD(messages[1].lParam), 5);
    EXPECT_EQ(HIWORD(messages[1].lParam), 6);
}

TEST_F(SdlTranslation, WindowEventsCloseAndResizeWithoutEchoes)
{
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = myId;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    const std::vector<MSG> messages = Translate(close);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_QUIT gives no message: the request to close comes from the window's own event, and a
    // second one here would ask twice.
    EXPECT_TRUE(Translate(quit).empty());

    // Our own resize: SDL's echo of it makes no second WM_SIZE.
    SetWindowPos(myWindow, nullptr, 0, 0, 320, 180, SWP_NOMOVE);
    // Cleared after the resize, so that a WM_SIZE sent by SetWindowPos itself does not count.
    // Emptying the queue then lets SDL's echo through, and that must log none.
    Win32Test::ClearMessageLog();
    TakeQueued();
    for (const auto& entry : Win32Test::GetMessageLog())
    {
        EXPECT_NE(entry.message, WM_SIZE);
    }

    // A size the bookkeeping does not know is the user's: WM_SIZE with it.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.windowID = myId;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 400;
    resized.window.data2 = 300;
    // The returned messages are dropped without a dispatch, yet the log ends in WM_SIZE. The
    // procedure is thus called while the event is being translated, and the client size is already
    // updated by then.
    Translate(resized);
    EXPECT_EQ(Client(myWindow).right, 400);
    EXPECT_EQ(Client(myWindow).bottom, 300);
    EXPECT_EQ(Win32Test::GetMessageLog().back().message, WM_SIZE);
}
} // namespace
