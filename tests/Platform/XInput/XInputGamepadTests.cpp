// XInputGetState: scripted readings and the not-connected result.
#include "XInput/XInputGamepad.h"
#include "XInput/XInputTestSeams.h"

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
} // namespace
