// InputManager: scripted messages and pad readings over a few frames against the per-frame queries.
#include "vesk/input/InputManager.h"

#include "Win32/Win32Messages.h"
#include "Win32/Win32RawInput.h"
#include "Win32/Win32TestSeams.h"
#include "Win32/Win32VirtualKeys.h"
#include "XInput/XInputTestSeams.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Orv::InputManager;
using Orv::PadButton;

// Holds the three arguments of one HandleMessage call, so that a frame's input can be written as a
// brace list such as {WM_KEYDOWN, 'W', 0}.
struct Message
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// One pass through Run. FrameScripts calls check once Run has returned; the pad tests pass nullptr
// for it and assert on the manager themselves, because Run doesn't touch it. The pad comes last so
// that frames with only keyboard and mouse input can leave it out of their braces.
struct Frame
{
    std::vector<Message> messages;
    std::function<void(const InputManager&)> check;
    std::optional<XINPUT_GAMEPAD> pad; // nullopt: no pad
};

// The frames play in order on one InputManager, so what one frame leaves behind, such as a key
// still down, is the starting point of the next.
struct Script
{
    std::string name;
    std::vector<Frame> frames;
};

LPARAM Raw(LONG aX, LONG aY)
{
    return reinterpret_cast<LPARAM>(Win32Test::MakeRawMouse(aX, aY));
}

// Starts from a zeroed reading, so sticks and triggers rest at 0 and only the given bits can cause
// an answer. Pad(0) is a connected pad with nothing down, which is not the same as std::nullopt.
XINPUT_GAMEPAD Pad(WORD aButtons)
{
    XINPUT_GAMEPAD pad{};
    pad.wButtons = aButtons;
    return pad;
}

class InputManagerTest : public testing::Test
{
protected:
    void SetUp() override { Win32Test::Reset(); }
    void TearDown() override
    {
        XInputTest::Reset();
        Win32Test::Reset();
    }

    // Plays one frame in the order the queries rely on: pad reading set, messages delivered,
    // Update, PollGamepad. The answers for the frame can be read as soon as it returns, and they
    // stand until the next call.
    static void Run(InputManager& aInput, const Frame& aFrame)
    {
        // Set on each call, even when empty, so a frame without a pad unplugs the one the frame
        // before had.
        XInputTest::SetPad(0, aFrame.pad);
        for (const Message& message : aFrame.messages)
        {
            aInput.HandleMessage(message.message, message.wParam, message.lParam);
        }
        // Has to follow the messages: the queries answer from what Update latches, so a message
        // delivered after it would show up a frame late.
        aInput.Update();
        aInput.PollGamepad();
    }
};

using InputManager_ = InputManagerTest;

// Each script gets its own manager, and its checks run between one frame's polling and the next
// frame's messages, so a check sees the answers of exactly one frame. A new case needs only
// another lambda in the list.
TEST_F(InputManager_, FrameScripts)
{
    // The scripts build their raw-input handles lazily, after the per-test reset.
    const std::vector<std::function<Script()>> scripts = {
        [] {
            // Down and up both arrive before the same Update, so comparing only the final key
            // state with the last frame's would miss the tap. The press is shown in frame 1 and
            // the release is held back until frame 2; frame 3 shows that the release lasts a
            // single frame.
            return Script{"a tap between two frames is pressed in the first and released in the next",
                          {{{{WM_KEYDOWN, 'W', 0}, {WM_KEYUP, 'W', 0}, {WM_LBUTTONDOWN, 0, 0}, {WM_LBUTTONUP, 0, 0}},
                            [](const InputManager& aInput) {
                                EXPECT_TRUE(aInput.IsKeyPressed('W'));
                                // Held means down since an earlier frame, so it is false in the
                                // frame of the press.
                                EXPECT_FALSE(aInput.IsKeyHeld('W'));
                                // Neither space nor a pad takes part here, so jump also answers to
                                // one of the two inputs tapped above.
                                EXPECT_TRUE(aInput.IsJumpPressed());
                                EXPECT_FALSE(aInput.IsJumpReleased());
                                // The left mouse button is tracked as key code 1 and gets the same
                                // delayed release as W.
                                EXPECT_TRUE(aInput.IsKeyPressed(1));
                                EXPECT_TRUE(aInput.IsAnyInputPressed());
                            }},
                           {{},
                            [](const InputManager& aInput) {
                                EXPECT_FALSE(aInput.IsKeyPressed('W'));
                                EXPECT_TRUE(aInput.IsJumpReleased());
                                EXPECT_TRUE(aInput.IsKeyReleased(1));
                                // Releases alone don't count as input pressed.
                                EXPECT_FALSE(aInput.IsAnyInputPressed());
                            }},
                           {{}, [](const InputManager& aInput) { EXPECT_FALSE(aInput.IsJumpReleased()); }}}};
        },
        [] {
            // A key shows one change per frame, and a further one waits. Traced: frame 1 pressed,
            // frame 2 held through the repeats, frame 3 released with the new tap kept, frame 4
            // pressed, frame 5 released, frame 6 quiet.
            return Script{
                "a held key's repeats press nothing; let go and tapped again in one frame it is let go, then "
                "pressed once more in the next",
                {{{{WM_KEYDOWN, 'W', 0}}, [](const InputManager& aInput) { EXPECT_TRUE(aInput.IsKeyPressed('W')); }},
                 {{{WM_KEYDOWN, 'W', 0}, {WM_KEYDOWN, 'W', 0}},
                  [](const InputManager& aInput) {
                      // Windows sends WM_KEYDOWN over and over while a key stays down. If each one
                      // counted as a press, a held key would trigger its action again and again.
                      EXPECT_TRUE(aInput.IsKeyHeld('W'));
                      EXPECT_FALSE(aInput.IsAnyInputPressed());
                  }},
                 {{{WM_KEYUP, 'W', 0}, {WM_KEYDOWN, 'W', 0}, {WM_KEYUP, 'W', 0}},
                  [](const InputManager& aInput) {
                      // The key was down before this frame, so the first of the three messages is
                      // the change shown now.
                      EXPECT_TRUE(aInput.IsKeyReleased('W'));
                      EXPECT_FALSE(aInput.IsKeyPressed('W'));
                  }},
                 {{},
                  [](const InputManager& aInput) {
                      // No message arrives in this frame; the press is the tap kept from the one
                      // before.
                      EXPECT_TRUE(aInput.IsKeyPressed('W'));
                      EXPECT_TRUE(aInput.IsAnyInputPressed());
                  }},
                 {{},
                  [](const InputManager& aInput) {
                      // The kept tap ended long ago, but its release still gets a frame of its
                      // own.
                      EXPECT_TRUE(aInput.IsKeyReleased('W'));
                      EXPECT_FALSE(aInput.IsKeyPressed('W'));
                  }},
                 {{}, [](const InputManager& aInput) {
                      EXPECT_FALSE(aInput.IsKeyPressed('W'));
                      EXPECT_FALSE(aInput.IsKeyReleased('W'));
                  }}}};
        },
        [] {
            // The second tap arrives while the first one's press still shows, so it moves back by
            // a frame: pressed in 1, released in 2, pressed in 3, released in 4. The last
            // WM_KEYDOWN has no matching up, so it is pressed in 5 and held in 6.
            return Script{"two taps in two frame gaps in a row are two presses, each released in the frame after it",
                          {{{{WM_KEYDOWN, 'W', 0}, {WM_KEYUP, 'W', 0}},
                            [](const InputManager& aInput) { EXPECT_TRUE(aInput.IsKeyPressed('W')); }},
                           {{{WM_KEYDOWN, 'W', 0}, {WM_KEYUP, 'W', 0}},
                            [](const InputManager& aInput) {
                                // The first tap's release takes this frame, so the second tap,
                                // though already delivered, doesn't count as pressed yet.
                                EXPECT_TRUE(aInput.IsKeyReleased('W'));
                                EXPECT_FALSE(aInput.IsAnyInputPressed());
                            }},
                           {{}, [](const InputManager& aInput) { EXPECT_TRUE(aInput.IsKeyPressed('W')); }},
                           {{{WM_KEYDOWN, 'W', 0}},
                            [](const InputManager& aInput) {
                                // Down again while the tap's press still shows: let go first, pressed in the next
                                // frame.
                                EXPECT_TRUE(aInput.IsKeyReleased('W'));
                            }},
                           {{}, [](const InputManager& aInput) { EXPECT_TRUE(aInput.IsKeyPressed('W')); }},
                           {{}, [](const InputManager& aInput) { EXPECT_TRUE(aInput.IsKeyHeld('W')); }}}};
        },
        [] {
            // Movement by key follows the held state, while navigation follows the press. One 'A'
            // therefore navigates once in frame 1 and moves from frame 2 until it is let go.
            return Script{"press, held, release; keyboard movement starts a frame late",
                          {{{{WM_KEYDOWN, 'A', 0}},
                            [](const InputManager& aInput) {
                                EXPECT_TRUE(aInput.IsKeyPressed('A'));
                                EXPECT_FALSE(aInput.IsKeyHeld('A'));
                                EXPECT_FALSE(aInput.IsMoveLeftHeld());
                                EXPECT_TRUE(aInput.IsNavigateLeftPressed());
                                EXPECT_TRUE(aInput.IsAnyInputPressed());
                            }},
                           {{},
                            [](const InputManager& aInput) {
                                EXPECT_FALSE(aInput.IsKeyPressed('A'));
                                EXPECT_TRUE(aInput.IsKeyHeld('A'));
                                EXPECT_TRUE(aInput.IsMoveLeftHeld());
                                EXPECT_FALSE(aInput.IsNavigateLeftPressed());
                            }},
                           {{{WM_KEYUP, 'A', 0}}, [](const InputManager& aInput) {
                                EXPECT_TRUE(aInput.IsKeyReleased('A'));
                                // Only the start of the movement is delayed; it ends in the same
                                // frame as the release.
                                EXPECT_FALSE(aInput.IsMoveLeftHeld());
                            }}}};
        },
        [] {
            // The pad stand-in reports a button tapped between two readings as down in the first of them only.
            return Script{"a pad button tapped between two frames is one press, released in the next frame",
                          {{{},
                            [](const InputManager& aInput) {
                                EXPECT_TRUE(aInput.IsPadButtonPressed(PadButton::A));
                                // The pad's A button feeds jump as well as its own query, so both
                                // see the one press.
                                EXPECT_TRUE(aInput.IsJumpPressed());
                                EXPECT_TRUE(aInput.IsAnyInputPressed());
                            },
                            Pad(XINPUT_GAMEPAD_A)},
                           {{},
                            [](const InputManager& aInput) {
                                EXPECT_FALSE(aInput.IsPadButtonPressed(PadButton::A));
                                // The pad is still connected here, so this release comes from the
                                // button bit going away and not from unplugging.
                                EXPECT_TRUE(aInput.IsJumpReleased());
                                EXPECT_FALSE(aInput.IsAnyInputPressed());
                            },
                            Pad(0)},
                           {{},
                            [](const InputManager& aInput) {
                                // The same empty reading a second time is no change, so the
                                // release isn't reported twice.
                                EXPECT_FALSE(aInput.IsJumpPressed());
                                EXPECT_FALSE(aInput.IsJumpReleased());
                            },
                            Pad(0)}}};
        },
        [] {
            return Script{"pad movement counts from its first frame",
                          {{{},
                            [](const InputManager& aInput) {
                                // Unlike the 'A' key above, the D-pad moves in the very frame it
                                // goes down.
                                EXPECT_TRUE(aInput.IsMoveLeftHeld());
                                EXPECT_TRUE(aInput.IsNavigateLeftPressed());
                                EXPECT_FALSE(aInput.IsMoveRightHeld());
                            },
                            Pad(XINPUT_GAMEPAD_DPAD_LEFT)}}};
        },
        [] {
            // Windows reports Alt (VK_MENU) through WM_SYSKEYDOWN and WM_SYSKEYUP. A handler that
            // knew only WM_KEYDOWN and WM_KEYUP would miss it.
            return Script{"space: jump and confirm, then jump released; system keys count as keys",
                          {{{{WM_KEYDOWN, VK_SPACE, 0}, {WM_SYSKEYDOWN, VK_MENU, 0}},
                            [](const InputManager& aInput) {
                                EXPECT_TRUE(aInput.IsJumpPressed());
                                EXPECT_TRUE(aInput.IsConfirmPressed());
                                EXPECT_TRUE(aInput.IsKeyPressed(VK_MENU));
                            }},
                           {{{WM_KEYUP, VK_SPACE, 0}, {WM_SYSKEYUP, VK_MENU, 0}}, [](const InputManager& aInput) {
                                EXPECT_TRUE(aInput.IsJumpReleased());
                                EXPECT_TRUE(aInput.IsKeyReleased(VK_MENU));
                            }}}};
        },
        [] {
            // The side buttons share one message and are told apart by the high word of wParam: 1
            // gives key code 5 and 2 gives key code 6.
            return Script{
                "mouse buttons are key codes 1, 2, 4, 5 and 6",
                {{{{WM_LBUTTONDOWN, 0, 0},
                   {WM_RBUTTONDOWN, 0, 0},
                   {WM_MBUTTONDOWN, 0, 0},
                   {WM_XBUTTONDOWN, MAKEWPARAM(0, 1), 0},
                   {WM_XBUTTONDOWN, MAKEWPARAM(0, 2), 0}},
                  [](const InputManager& aInput) {
                      for (int key : {1, 2, 4, 5, 6})
                      {
                          EXPECT_TRUE(aInput.IsKeyPressed(key)) << key;
                      }
                      // Code 3 is VK_CANCEL, which sits between the mouse buttons in the Windows
                      // key codes, so the middle button must be 4 and not 3.
                      EXPECT_FALSE(aInput.IsKeyPressed(3));
                      EXPECT_TRUE(aInput.IsAnyInputPressed());
                  }},
                 {{{WM_LBUTTONUP, 0, 0}, {WM_XBUTTONUP, MAKEWPARAM(0, 2), 0}}, [](const InputManager& aInput) {
                      EXPECT_TRUE(aInput.IsKeyReleased(1));
                      EXPECT_TRUE(aInput.IsKeyReleased(6));
                      // Only the second side button was let go, so the first has to stay down.
                      EXPECT_TRUE(aInput.IsKeyHeld(5));
                  }}}};
        },
        [] {
            // 0xFFFFFFFF carries 0xFFFF in both words. Read as signed that is -1, read as unsigned
            // it would be 65535; positions left of or above the client area need the signed
            // reading.
            return Script{"mouse position: signed 16-bit words, the later move wins, latched by Update",
                          {{{{WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)}, {WM_MOUSEMOVE, 0, static_cast<LPARAM>(0xFFFFFFFF)}},
                            [](const InputManager& aInput) {
                                EXPECT_EQ(aInput.GetMousePosition().x, -1.0f);
                                EXPECT_EQ(aInput.GetMousePosition().y, -1.0f);
                            }},
                           {{{WM_MOUSEMOVE, 0, MAKELPARAM(100, 50)}}, [](const InputManager& aInput) {
                                EXPECT_EQ(aInput.GetMousePosition().x, 100.0f);
                                EXPECT_EQ(aInput.GetMousePosition().y, 50.0f);
                            }}}};
        },
        [] {
            return Script{"raw motion sums per frame; keyboard records and failed reads change nothing",
                          {{{{WM_INPUT, RIM_INPUT, Raw(3, -2)},
                             {WM_INPUT, RIM_INPUT, Raw(3, -2)},
                             {WM_INPUT, RIM_INPUT, reinterpret_cast<LPARAM>(Win32Test::MakeRawKeyboard('A'))},
                             {WM_INPUT, RIM_INPUT, 12345}},
                            [](const InputManager& aInput) {
                                EXPECT_EQ(aInput.GetMouseDelta().x, 6.0f);
                                EXPECT_EQ(aInput.GetMouseDelta().y, -4.0f);
                                EXPECT_FALSE(aInput.IsKeyPressed('A'));
                            }},
                           {{}, [](const InputManager& aInput) {
                                // With no new record the motion is back to zero, so it is a
                                // per-frame sum and not a running total.
                                EXPECT_EQ(aInput.GetMouseDelta().x, 0.0f);
                                EXPECT_EQ(aInput.GetMouseDelta().y, 0.0f);
                            }}}};
        },
        [] {
            return Script{"key codes past 255 are ignored; queries outside 0..255 answer false",
                          {{{{WM_KEYDOWN, 300, 0}}, [](const InputManager& aInput) {
                                // Cut down to a byte, 300 would become 44 and press an unrelated
                                // key.
                                EXPECT_FALSE(aInput.IsKeyPressed(300 - 256)); // not truncated into range
                                EXPECT_FALSE(aInput.IsAnyInputPressed());
                                EXPECT_FALSE(aInput.IsKeyPressed(300));
                                EXPECT_FALSE(aInput.IsKeyPressed(-1));
                                // 256 is the first code past the table's range, as -1 is the last
                                // one before it.
                                EXPECT_FALSE(aInput.IsKeyHeld(256));
                                EXPECT_FALSE(aInput.IsKeyReleased(256));
                            }}}};
        },
    };
    for (const auto& makeScript : scripts)
    {
        // Comes before makeScript, since building the raw-motion script already creates the
        // records that its frames read later.
        Win32Test::Reset();
        const Script script = makeScript();
        SCOPED_TRACE(script.name);
        // A fresh manager per script keeps held keys, kept taps and the mouse position of one
        // script out of the next.
        InputManager input(nullptr);
        for (size_t i = 0; i < script.frames.size(); ++i)
        {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            Run(input, script.frames[i]);
            script.frames[i].check(input);
        }
    }
}

// The return value tells whether a message is of a kind the manager handles, not whether it
// changed anything: key code 300 is ignored and the raw read below fails, yet both return true.
TEST_F(InputManager_, HandleMessageAcceptsOnlyInputMessages)
{
    InputManager input(nullptr);
    EXPECT_TRUE(input.HandleMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0));
    EXPECT_TRUE(input.HandleMessage(WM_KEYDOWN, 300, 0));
    // The handle passed next is a good one with motion (5, 5), so the zero delta after Update
    // shows that a failed read adds nothing.
    Win32Test::FailNext(Win32Test::Failure::GetRawInputData);
    EXPECT_TRUE(input.HandleMessage(WM_INPUT, RIM_INPUT, Raw(5, 5)));
    input.Update();
    EXPECT_EQ(input.GetMouseDelta().x, 0.0f);
    // WM_CHAR carries text and not key state, so it is turned down along with the window messages.
    for (UINT message : {WM_SIZE, WM_DESTROY, WM_CHAR, WM_USER, WM_ACTIVATE})
    {
        EXPECT_FALSE(input.HandleMessage(message, 0, 0)) << message;
    }
}

// The window handle is a made-up value that is only compared, never used as a real window.
TEST_F(InputManager_, RegistersTheRawMouseForItsWindow)
{
    HWND window = reinterpret_cast<HWND>(0x40);
    InputManager input(window);
    const std::vector<RAWINPUTDEVICE> devices = Win32Test::GetRawRegistrations();
    ASSERT_EQ(devices.size(), 1u);
    // Usage page 1 with usage 2 is the HID mouse. RIDEV_INPUTSINK has Windows deliver raw input
    // even while the window is in the background, and it requires a target window.
    EXPECT_EQ(devices[0].usUsagePage, 1);
    EXPECT_EQ(devices[0].usUsage, 2);
    EXPECT_EQ(devices[0].dwFlags, RIDEV_INPUTSINK);
    EXPECT_EQ(devices[0].hwndTarget, window);
}

using InputManagerPad = InputManagerTest;

// For each mask the inner loop asks for every button below Count, so a button that answers to a
// second mask fails as surely as one that misses its own. A button added to PadButton needs a row
// here to be seen pressed.
TEST_F(InputManagerPad, EachMaskPressesOnlyItsOwnButton)
{
    const std::pair<WORD, PadButton> masks[] = {
        {0x1000, PadButton::A},        {0x2000, PadButton::B},        {0x4000, PadButton::X},
        {0x8000, PadButton::Y},        {0x0100, PadButton::LB},       {0x0200, PadButton::RB},
        {0x0001, PadButton::DPadUp},   {0x0002, PadButton::DPadDown}, {0x0008, PadButton::DPadRight},
        {0x0004, PadButton::DPadLeft}, {0x0010, PadButton::Start},    {0x0020, PadButton::Back},
    };
    for (const auto& [mask, button] : masks)
    {
        InputManager input(nullptr);
        Run(input, {{}, nullptr, Pad(mask)});
        for (int other = 0; other < static_cast<int>(PadButton::Count); ++other)
        {
            EXPECT_EQ(input.IsPadButtonPressed(static_cast<PadButton>(other)), static_cast<PadButton>(other) == button)
                << "mask " << mask << " button " << other;
        }
        EXPECT_TRUE(input.IsAnyInputPressed());
        // The same reading once more: the bit is still set but was set in the last frame too, so
        // there is no new press.
        Run(input, {{}, nullptr, Pad(mask)});
        EXPECT_FALSE(input.IsPadButtonPressed(button)) << "held is not pressed";
    }
}

// Each case drives only the left stick's X axis, on a manager of its own, so no earlier deflection
// can affect the result.
TEST_F(InputManagerPad, SticksHaveADeadzoneAndStrictThresholds)
{
    struct Case
    {
        SHORT x;
        bool right;
        bool left;
        bool moveRight;
    };
    // As shares of 32767, 16384 is about 0.50002 and 16383 about 0.49998, so the two rows sit on
    // either side of the threshold. -32768 comes out slightly below -1 and must still count as
    // left.
    const Case cases[] = {
        {3277, false, false, false},  // 10 %: inside the deadzone
        {6553, false, false, false},  // 20 %: about 0.2
        {16384, true, false, true},   // just past 0.5
        {16383, false, false, false}, // not past 0.5
        {-32768, false, true, false}, // full negative deflection
    };
    for (const Case& c : cases)
    {
        InputManager input(nullptr);
        XINPUT_GAMEPAD pad{};
        pad.sThumbLX = c.x;
        Run(input, {{}, nullptr, pad});
        EXPECT_EQ(input.IsLeftStickRight(), c.right) << c.x;
        EXPECT_EQ(input.IsLeftStickLeft(), c.left) << c.x;
        EXPECT_EQ(input.IsMoveRightHeld(), c.moveRight) << c.x;
        // The Y axis stays at 0, so deflection in X must not leak into up or down.
        EXPECT_FALSE(input.IsLeftStickUp());
        EXPECT_FALSE(input.IsLeftStickDown());
    }
    // Y up is positive; a trigger byte of 1 already moves; the right stick moves too.
    InputManager input(nullptr);
    XINPUT_GAMEPAD pad{};
    // About -0.61 of full deflection, which is past the threshold.
    pad.sThumbLY = -20000;
    pad.bLeftTrigger = 1;
    pad.sThumbRX = 20000;
    Run(input, {{}, nullptr, pad});
    EXPECT_TRUE(input.IsLeftStickDown());
    // The left stick's X is 0 here, so this comes from the trigger alone. Left and right may both
    // be held at once; they don't cancel each other.
    EXPECT_TRUE(input.IsMoveLeftHeld());
    EXPECT_TRUE(input.IsMoveRightHeld());
}

// A pad that disappears counts as one with nothing down. The button that was down gets its release
// for one frame, so whatever waits for jump to end isn't left hanging, and the frame after that is
// quiet.
TEST_F(InputManagerPad, UnpluggingWithADownReleasesItAndNoPadAnswersFalse)
{
    InputManager input(nullptr);
    Run(input, {{}, nullptr, Pad(XINPUT_GAMEPAD_A)});
    EXPECT_TRUE(input.IsJumpPressed());
    EXPECT_TRUE(input.IsConfirmPressed());
    Run(input, {{}, nullptr, std::nullopt});
    EXPECT_TRUE(input.IsJumpReleased());
    Run(input, {{}, nullptr, std::nullopt});
    EXPECT_FALSE(input.IsJumpReleased());
    for (int button = 0; button < static_cast<int>(PadButton::Count); ++button)
    {
        EXPECT_FALSE(input.IsPadButtonPressed(static_cast<PadButton>(button)));
    }
    EXPECT_FALSE(input.IsMoveLeftHeld() || input.IsMoveRightHeld() || input.IsAnyInputPressed());
}
} // namespace
