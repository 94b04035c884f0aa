// XInputGetState: scripted readings, the not-connected result, and a virtual SDL pad's taps between readings.
#include "XInput/XInputGamepad.h"
#include "XInput/XInputTestSeams.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
class XInputGetState_ : public testing::Test
{
protected:
    void TearDown() override { XInputTest::Reset(); }
};

TEST_F(XInputGetState_, ScriptedReadingsComeInOrderThenTheLastStays)
{
    XINPUT_GAMEPAD a{};
    a.wButtons = XINPUT_GAMEPAD_A;
    XINPUT_GAMEPAD stick{};
    stick.sThumbLX = -32768;
    XInputTest::SetPad(0, a);
    XInputTest::QueuePad(0, stick);
    XInputTest::QueuePad(0, std::nullopt);

    XINPUT_STATE state{};
    ASSERT_EQ(XInputGetState(0, &state), ERROR_SUCCESS);
    EXPECT_EQ(state.Gamepad.sThumbLX, -32768);
    const DWORD packet = state.dwPacketNumber;
    EXPECT_EQ(XInputGetState(0, &state), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(XInputGetState(0, &state), ERROR_DEVICE_NOT_CONNECTED);

    XInputTest::SetPad(0, a);
    ASSERT_EQ(XInputGetState(0, &state), ERROR_SUCCESS);
    EXPECT_EQ(state.Gamepad.wButtons, XINPUT_GAMEPAD_A);
    EXPECT_NE(state.dwPacketNumber, packet);
}

TEST_F(XInputGetState_, BadArgumentsAndMissingPads)
{
    XINPUT_STATE state{};
    EXPECT_EQ(XInputGetState(XUSER_MAX_COUNT, &state), ERROR_BAD_ARGUMENTS);
    EXPECT_EQ(XInputGetState(0, nullptr), ERROR_BAD_ARGUMENTS);
    XInputTest::SetPad(1, std::nullopt);
    EXPECT_EQ(XInputGetState(1, &state), ERROR_DEVICE_NOT_CONNECTED);
    // No controller is attached in a headless run: SDL's answer is not connected too.
    EXPECT_EQ(XInputGetState(3, &state), ERROR_DEVICE_NOT_CONNECTED);
}

// A virtual SDL game controller as pad 0: its buttons and triggers change between readings the way a real pad's
// do, with SDL pumping its events as the window's message loop does.
class XInputVirtualPad_ : public testing::Test
{
protected:
    void SetUp() override
    {
        XINPUT_STATE state{};
        XInputGetState(0, &state); // starts SDL's game controller subsystem
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        myDeviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(myDeviceIndex, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(myDeviceIndex));
        myJoystick = SDL_JoystickOpen(myDeviceIndex);
        ASSERT_NE(myJoystick, nullptr) << SDL_GetError();
        ASSERT_EQ(XInputGetState(0, &state), ERROR_SUCCESS); // opens it as pad 0
        EXPECT_EQ(state.Gamepad.wButtons, 0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void TearDown() override
    {
        if (myJoystick != nullptr)
        {
            SDL_JoystickClose(myJoystick);
        }
        if (myDeviceIndex >= 0)
        {
            SDL_JoystickDetachVirtual(myDeviceIndex);
        }
        XINPUT_STATE state{};
        XInputGetState(0, &state); // lets go of the detached controller
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Sets the button and lets SDL see it, as the next pass of the window's message loop would.
    void SetButton(SDL_GameControllerButton aButton, bool aDown)
    {
        SDL_JoystickSetVirtualButton(myJoystick, aButton, aDown ? 1 : 0);
        SDL_PumpEvents();
    }

    void SetAxis(SDL_GameControllerAxis aAxis, Sint16 aValue)
    {
        SDL_JoystickSetVirtualAxis(myJoystick, aAxis, aValue);
        SDL_PumpEvents();
    }

    static XINPUT_STATE Read()
    {
        XINPUT_STATE state{};
        EXPECT_EQ(XInputGetState(0, &state), ERROR_SUCCESS);
        return state;
    }

    int myDeviceIndex = -1;
    SDL_Joystick* myJoystick = nullptr;
};

TEST_F(XInputVirtualPad_, ATapBetweenTwoReadingsReadsDownOnceAndTheWindowStillGetsItsEvents)
{
    SetButton(SDL_CONTROLLER_BUTTON_A, true);
    SetButton(SDL_CONTROLLER_BUTTON_A, false);
    SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);

    const XINPUT_STATE tapped = Read();
    EXPECT_EQ(tapped.Gamepad.wButtons, XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_DPAD_LEFT);
    const XINPUT_STATE after = Read();
    EXPECT_EQ(after.Gamepad.wButtons, 0);
    EXPECT_NE(after.dwPacketNumber, tapped.dwPacketNumber);
    EXPECT_EQ(Read().dwPacketNumber, after.dwPacketNumber);

    // The readings took nothing from SDL's queue: a message loop polling it now sees both presses.
    SDL_Event events[16];
    const int count = SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONDOWN);
    EXPECT_EQ(count, 2);
}

TEST_F(XInputVirtualPad_, AHeldButtonStaysDownAndALetGoOneReadsUp)
{
    SetButton(SDL_CONTROLLER_BUTTON_B, true);
    const XINPUT_STATE pressed = Read();
    EXPECT_EQ(pressed.Gamepad.wButtons, XINPUT_GAMEPAD_B);
    const XINPUT_STATE held = Read();
    EXPECT_EQ(held.Gamepad.wButtons, XINPUT_GAMEPAD_B);
    EXPECT_EQ(held.dwPacketNumber, pressed.dwPacketNumber);

    SetButton(SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_EQ(Read().Gamepad.wButtons, 0);
    EXPECT_EQ(Read().Gamepad.wButtons, 0);
}

TEST_F(XInputVirtualPad_, AHeldButtonLetGoAndPressedAgainBetweenReadingsReadsUpThenDown)
{
    SetButton(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_EQ(Read().Gamepad.wButtons, XINPUT_GAMEPAD_X);
    SetButton(SDL_CONTROLLER_BUTTON_X, false);
    SetButton(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_EQ(Read().Gamepad.wButtons, 0);
    EXPECT_EQ(Read().Gamepad.wButtons, XINPUT_GAMEPAD_X);
    EXPECT_EQ(Read().Gamepad.wButtons, XINPUT_GAMEPAD_X);
}

TEST_F(XInputVirtualPad_, ATriggerPulledAndLetGoBetweenReadingsReadsPulledOnce)
{
    // A joystick axis spans -32768 to 32767, a trigger from let go to pulled all the way.
    SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    EXPECT_EQ(Read().Gamepad.bRightTrigger, 0);
    SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    const XINPUT_STATE pulled = Read();
    EXPECT_EQ(pulled.Gamepad.bRightTrigger, 255);
    const XINPUT_STATE after = Read();
    EXPECT_EQ(after.Gamepad.bRightTrigger, 0);
    EXPECT_NE(after.dwPacketNumber, pulled.dwPacketNumber);
}
} // namespace
